"""The editor's picture of still corpus files against the `ansilove` renderer: the files
that draw the same picture in both (PNG at 8-pixel cells, top 23 rows) must stay so.
Skipped when ansilove or the corpus is missing; tools/ansilove_compare.py lists every
still file with its first differing cell."""
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import ansilove_compare  # noqa: E402

VEXILON = os.path.abspath(os.environ.get("VX_VEXILON", "build/vexilon"))

# Still files the two renderers draw alike: today's BBS art (Unix line ends, mode
# switches, today's colours) and classic art drawn with every kind of cursor move.
SAME_IN_BOTH = [
    "STATUS.ANS", "NEWUSER1.ANS", "welcome.ans", "MMENU.ANS", "CFGNEWSC.ANS", "gj-ansilove.ans",
    "ungenannt_leviathan.ans", "0994MEMB.CIA", "del-sixt.ans", "fil-ping.ans", "ko-alove.ans",
    "cl!-al05.ans", "sph_love.ans", "rad-love.ans", "RA-ROUTE.ANS", "face_2.ans", "flower.ans",
    "bsktball.ans", "md-pr2.ans", "n-silove.ans",
]


class AgainstAnsilove(unittest.TestCase):
    def test_files_drawn_alike_stay_alike(self):
        if shutil.which("ansilove") is None:
            self.skipTest("ansilove is not installed")
        corpus = ansilove_compare.default_corpus()
        if corpus is None:
            self.skipTest("no art corpus beside the repository")
        results = ansilove_compare.compare(VEXILON, corpus, SAME_IN_BOTH)
        unlike = {name: difference for name, difference in results.items() if difference is not None}
        self.assertEqual(unlike, {})


if __name__ == "__main__":
    unittest.main()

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

# Still files the two renderers draw alike.
SAME_IN_BOTH = [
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

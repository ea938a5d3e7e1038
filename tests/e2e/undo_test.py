"""Undo and redo in a real terminal (tmux at 80 x 25): a paint that floods over a
picture by mistake comes off with Ctrl-Z, and Ctrl-Y lays it on again."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_screen import Tmux  # noqa: E402

VEXILON = os.environ.get("VX_VEXILON", "build/vexilon")


class UndoInTmux(unittest.TestCase):
    def test_a_paint_over_the_picture_is_undone_and_redone(self):
        with tempfile.TemporaryDirectory() as home:
            tmux = Tmux('VEXILON_HOME="%s" "%s"' % (home, VEXILON), env={"TERM": "tmux-256color"})
            self.addCleanup(tmux.close)
            tmux.past_title()
            tmux.keys("Sunrise", "Enter", "over", "Enter", "the hills")
            tmux.wait_for("the hills")
            tmux.keys("M-p")
            tmux.wait_for("Paint Options:")
            tmux.keys("b", "*")
            painted = tmux.wait_for("*" * 80)
            self.assertNotIn("Sunrise", painted)
            tmux.keys("C-z")
            screen = tmux.wait_for("Sunrise")
            rows = screen.splitlines()
            self.assertEqual([r.rstrip() for r in rows[:3]], ["Sunrise", "over", "the hills"])
            self.assertNotIn("*", "".join(rows[:23]))
            tmux.keys("C-y")
            screen = tmux.wait_for("*" * 80)
            self.assertNotIn("Sunrise", screen)


if __name__ == "__main__":
    unittest.main()

"""The menus in a real terminal (tmux at 80 x 25) with real mouse reports: the right
button opens the bar, hovering opens a title, the right button over an item runs its
command."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_screen import Tmux  # noqa: E402

VEXILON = os.environ.get("VX_VEXILON", "build/vexilon")

RIGHT, MOTION = 2, 35  # SGR mouse button codes: the right button, motion with none held


def sgr(button, column, row, release=False):
    return b"\x1b[<%d;%d;%d%s" % (button, column, row, b"m" if release else b"M")


class MenusInTmux(unittest.TestCase):
    def test_right_button_chooses_draw_mode(self):
        with tempfile.TemporaryDirectory() as home:
            tmux = Tmux('env VEXILON_HOME="%s" "%s"' % (home, VEXILON), env={"TERM": "tmux-256color"})
            self.addCleanup(tmux.close)
            tmux.past_title()
            self.assertIn("Text", tmux.text()[24])
            tmux.raw(sgr(RIGHT, 40, 12) + sgr(RIGHT, 40, 12, release=True))
            tmux.wait_for("Toggles   Help")
            tmux.raw(sgr(MOTION, 64, 1))             # hovering on the bar opens Toggles
            tmux.wait_for("Draw Mode")
            cells = tmux.cells()
            self.assertEqual(cells[0][63][:3], ("\u2195", 0, 7))  # the menu pointer, black on white
            tmux.raw(sgr(MOTION, 66, 3) + sgr(RIGHT, 66, 3) + sgr(RIGHT, 66, 3, release=True))
            screen = tmux.wait_for("Color Draw")
            lines = screen.split("\n")
            self.assertNotIn("Toggles", lines[0])    # the bar has gone
            self.assertIn("Draw", lines[24])


if __name__ == "__main__":
    unittest.main()

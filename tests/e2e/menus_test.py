"""The menus in a real terminal (tmux at 80 x 25) with real mouse reports: the right
button opens the bar, hovering opens a title, the right button over an item runs its
command, and so does the left. In a terminal larger than the picture a click beyond it
does nothing."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_screen import Tmux  # noqa: E402

VEXILON = os.environ.get("VX_VEXILON", "build/vexilon")

LEFT, RIGHT, MOTION = 0, 2, 35  # SGR mouse button codes: the buttons, motion with none held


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

    def test_left_button_chooses_and_a_click_beyond_the_picture_does_nothing(self):
        with tempfile.TemporaryDirectory() as home:
            tmux = Tmux('env VEXILON_HOME="%s" "%s"' % (home, VEXILON), env={"TERM": "tmux-256color"},
                        width=100, height=30)
            self.addCleanup(tmux.close)
            tmux.past_title()
            tmux.keys("A")
            tmux.wait_for("A")
            for column, row in ((95, 12), (40, 28), (100, 30)):  # right of, below and past the corner
                tmux.raw(sgr(LEFT, column, row) + sgr(LEFT, column, row, release=True))
            tmux.keys("B")
            screen = tmux.wait_for("AB").split("\n")
            self.assertTrue(screen[0].startswith("AB"), screen[0])
            self.assertNotIn("B", screen[22][:80])   # the cursor did not go to the picture's edge
            self.assertIn("Text", screen[24])        # and no block is being marked

            tmux.raw(sgr(RIGHT, 40, 12) + sgr(RIGHT, 40, 12, release=True))
            tmux.wait_for("Toggles   Help")
            tmux.raw(sgr(MOTION, 64, 1))
            tmux.wait_for("Draw Mode")
            tmux.raw(sgr(MOTION, 66, 3) + sgr(LEFT, 66, 3) + sgr(LEFT, 66, 3, release=True))
            lines = tmux.wait_for("Color Draw").split("\n")
            self.assertNotIn("Toggles", lines[0])
            self.assertIn("Draw", lines[24])


if __name__ == "__main__":
    unittest.main()

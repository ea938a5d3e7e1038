"""The editor in a real terminal (tmux at 80 x 25): the title screen goes at the first
key, typed text shows in its colours, the colour dialog takes a colour by keys and by
the mouse, Alt-X Y leaves the terminal as it was with the farewell on the normal
screen, and tab stops, the ruler, lines and a clear work as a person uses them."""
import os
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_screen import Tmux  # noqa: E402

VEXILON = os.environ.get("VX_VEXILON", "build/vexilon")


class EditorInTmux(unittest.TestCase):
    def test_type_in_colour_and_quit(self):
        with tempfile.TemporaryDirectory() as home:
            stty = os.path.join(home, "stty")
            script = os.path.join(home, "run.sh")
            with open(script, "w") as f:
                f.write('VEXILON_HOME="%s" "%s"\n' % (home, VEXILON))
                f.write('stty -a > "%s"; echo AFTER-EXIT; sleep 60\n' % stty)
            tmux = Tmux("sh " + script, env={"TERM": "tmux-256color"})
            self.addCleanup(tmux.close)
            tmux.past_title()
            tmux.keys("Hi")
            tmux.keys("C-Right")                 # background one step up: blue
            tmux.keys("there")
            tmux.wait_for("Hithere")
            cells = tmux.cells()
            self.assertEqual([c[0] for c in cells[0][:7]], list("Hithere"))
            self.assertEqual(cells[0][0][1:3], (15, 0))   # bright white on black
            self.assertEqual(cells[0][2][1:3], (15, 1))   # bright white on blue
            self.assertIn("( 8, 1)", tmux.text()[24])
            tmux.keys("M-x")
            tmux.wait_for("Do you want to exit Vexilon or Shell (Yes/No/Shell)")
            tmux.keys("y")
            screen = tmux.wait_for("AFTER-EXIT")
            self.assertIn("Thanks for using Vexilon", screen)
            self.assertFalse(tmux.alternate_on())
            with open(stty) as f:
                modes = f.read().split()
            for mode in ("icanon", "echo", "isig"):
                self.assertIn(mode, modes)

    def test_colour_dialog_by_keys_and_mouse(self):
        with tempfile.TemporaryDirectory() as home:
            tmux = Tmux('VEXILON_HOME="%s" "%s"' % (home, VEXILON), env={"TERM": "tmux-256color"})
            self.addCleanup(tmux.close)
            tmux.past_title()
            tmux.keys("Hi", "M-a")
            tmux.wait_for("Please Select Foreground Color (0-31):")
            tmux.keys("1", "2", "Enter")          # light red, typed
            tmux.wait_for("Foreground=12")
            tmux.raw(b"\x1b[<0;33;11M\x1b[<0;33;11m")  # a click on background 1: blue
            tmux.wait_for("Hi")
            tmux.keys("there")
            tmux.wait_for("Hithere")
            cells = tmux.cells()
            self.assertEqual(cells[0][0][1:3], (15, 0))   # typed before: white on black
            self.assertEqual(cells[0][2][1:3], (12, 1))   # after: light red on blue
            self.assertEqual("".join(c[0] for c in cells[24][9:14]), "Color")
            self.assertEqual(cells[24][9][1:3], (12, 1))  # the status line shows the pen

    def test_a_click_that_ends_the_screen_move_leaves_the_cursor_where_it_was(self):
        with tempfile.TemporaryDirectory() as home:
            tmux = Tmux('VEXILON_HOME="%s" "%s"' % (home, VEXILON), env={"TERM": "tmux-256color"})
            self.addCleanup(tmux.close)
            tmux.past_title()
            tmux.keys("Right", "Right", "M-g")
            tmux.wait_for("Global Options:")
            tmux.keys("m")
            tmux.wait_for("Move Screen using Arrows.")
            tmux.raw(b"\x1b[<35;6;3M")  # the pointer goes to column 6, row 3
            tmux.raw(b"\x1b[<0;6;3M")   # pressed there: the move is kept
            tmux.raw(b"\x1b[<0;6;3m")   # and let go without moving
            tmux.keys("X")
            screen = tmux.wait_for("( 4, 1)")
            self.assertEqual(screen.split("\n")[0][:3], "  X")


    def test_tabs_ruler_lines_and_clear(self):
        with tempfile.TemporaryDirectory() as home:
            tmux = Tmux('cd "%s" && VEXILON_HOME="%s" "%s"' % (home, home, os.path.abspath(VEXILON)),
                        env={"TERM": "tmux-256color"})
            self.addCleanup(tmux.close)
            tmux.past_title()
            # Tab stops every 8 columns from column 3, the old ones erased first.
            tmux.keys("M-t")
            tmux.wait_for("Increment  [ESC]")
            tmux.keys("e", "Right", "Right", "i")
            tmux.wait_for("Enter Increment (1-77):")
            tmux.keys("8", "Enter", "Escape")
            tmux.wait_for("( 1, 1)")
            tmux.keys("Tab", "a", "Tab", "b")
            tmux.wait_for("  a       b")
            # The crosshair moves the cursor down two rows and keeps it there.
            tmux.keys("M-n")
            screen = tmux.wait_for("Press [ENTER] to Save Position")
            self.assertTrue(screen.split("\n")[0].startswith("►---+----1-♦--+----2"))
            tmux.keys("Down", "Down", "Enter")
            tmux.wait_for("(12, 3)")
            tmux.keys("c", "Home", "Up", "Up", "M-i")         # a blank row above "a b"
            self.until(tmux, lambda rows: rows[0].strip() == "" and rows[1].strip() == "a       b")
            tmux.keys("M-y")                                  # and gone again
            self.until(tmux, lambda rows: rows[0].strip() == "a       b" and rows[2].strip() == "c")
            tmux.keys("M-c")
            tmux.wait_for("Do you want to CLEAR this Page or All Page Layers?")
            tmux.keys("y")
            tmux.wait_for("Do you want to Save the Current Screen?")
            tmux.keys("n")
            self.until(tmux, lambda rows: "".join(rows[:23]).strip() == "")

    def until(self, tmux, condition, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            if condition(tmux.text()):
                return
            time.sleep(0.05)
        self.fail("the screen never came right:\n" + "\n".join(tmux.text()))

if __name__ == "__main__":
    unittest.main()

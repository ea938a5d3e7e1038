"""The key test in a real terminal (tmux at 80 x 25): glyphs and colours show
correctly, keys and the mouse are decoded, and a SIGTERM leaves the terminal sane."""
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_screen import Tmux  # noqa: E402

VEXILON = os.environ.get("VX_VEXILON", "build/vexilon")

# Where the key test draws code c of its 16 x 16 table (1-based column and row).
def glyph_cell(code):
    return 4 + 3 + (code % 16) * 2, 3 + 1 + code // 16


def colour_cell(fg, bg, blink):
    return 43 + fg + (19 if blink else 0), 3 + 1 + bg


class KeyTestInTmux(unittest.TestCase):
    def start(self, env):
        self.tmux = Tmux(VEXILON + " --keytest", env=env)
        self.addCleanup(self.tmux.close)
        self.tmux.wait_for("Esc twice ends")

    def check_screen(self):
        text = self.tmux.text()
        for code, glyph in [(1, "☺"), (3, "♥"), (176, "░"), (196, "─"), (219, "█"), (254, "■")]:
            col, row = glyph_cell(code)
            self.assertEqual(text[row - 1][col - 1], glyph, "code %d" % code)
        cells = self.tmux.cells()
        for fg, bg, blink in [(15, 1, False), (14, 4, False), (0, 7, False), (12, 0, True), (9, 6, False),
                              (7, 0, False), (10, 2, True)]:
            col, row = colour_cell(fg, bg, blink)
            glyph, shown_fg, shown_bg, shown_blink = cells[row - 1][col - 1]
            self.assertEqual(glyph, "0123456789ABCDEF"[fg])
            self.assertEqual((shown_fg, shown_bg, shown_blink), (fg, bg, blink), "colour %d on %d" % (fg, bg))

    def test_glyphs_and_colours_in_16_colours(self):
        self.start({"TERM": "tmux-256color", "COLORTERM": ""})
        self.check_screen()

    def test_glyphs_and_colours_in_true_colour(self):
        self.start({"TERM": "tmux-256color", "COLORTERM": "truecolor"})
        self.check_screen()

    def test_keys_and_mouse_are_decoded(self):
        self.start({"TERM": "tmux-256color"})
        cases = [(["M-a"], "Key:   0  30   Alt-A"),
                 (["F5"], "Key:   0  63   F5"),
                 (["C-Left"], "Key:   0 115   Ctrl-Left"),
                 (["BTab"], "Key:   0  15   Shift-Tab"),
                 (["x"], "Key: 120       'x'"),
                 (["C-Up"], "Key:   0 160   Ctrl-Up")]
        for keys, expected in cases:
            self.tmux.keys(*keys)
            self.tmux.wait_for(expected, timeout=5)
        # A left click on column 10, row 5 (SGR mouse report, press then release).
        self.tmux.raw(b"\x1b[<0;10;5M")
        self.tmux.wait_for("Mouse: column 10, row 5  buttons L--", timeout=5)
        self.tmux.raw(b"\x1b[<0;10;5m")
        self.tmux.wait_for("Mouse: column 10, row 5  buttons ---", timeout=5)
        self.tmux.keys("Escape")
        time.sleep(0.2)
        self.tmux.keys("Escape")

    def test_sigterm_restores_the_terminal(self):
        with tempfile.TemporaryDirectory() as tmp:
            stty = os.path.join(tmp, "stty")
            pidfile = os.path.join(tmp, "pid")
            script = os.path.join(tmp, "run.sh")
            with open(script, "w") as f:
                f.write('sh -c \'echo $$ > "%s"; exec "%s" --keytest\'\n' % (pidfile, VEXILON))
                f.write('stty -a > "%s"; echo AFTER-EXIT; sleep 60\n' % stty)
            command = "sh " + script
            self.tmux = Tmux(command, env={"TERM": "tmux-256color"})
            self.addCleanup(self.tmux.close)
            self.tmux.wait_for("Esc twice ends")
            self.assertTrue(self.tmux.alternate_on())
            with open(pidfile) as f:
                os.kill(int(f.read().strip()), signal.SIGTERM)
            self.tmux.wait_for("AFTER-EXIT")
            self.assertFalse(self.tmux.alternate_on())
            with open(stty) as f:
                modes = f.read().split()
            for mode in ("icanon", "echo", "isig", "icrnl"):
                self.assertIn(mode, modes)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        VEXILON = sys.argv.pop(1)
    unittest.main()

"""A saved ANSI file typed to a real VT-style terminal (tmux at 80 x 25, the bytes through
iconv from code page 437, as `cat` would show them) draws the picture, also where rows
end in column 80: such a terminal holds the wrap there until it prints again."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_screen import Tmux  # noqa: E402

VEXILON = os.path.abspath(os.environ.get("VX_VEXILON", "build/vexilon"))

# Rows of the picture from row 1; a control glyph (code 1) in column 80 is not printed
# by such a terminal and shows as its blank.
ROWS = [
    "A" * 80,
    " " * 9 + "after a full row",
    " " * 79 + "Z",
    "",
    "after a blank row",
    "glyph in column 80".ljust(79) + "\x01",
    "last",
]


class AnsiWrapInTmux(unittest.TestCase):
    def test_saved_picture_shows_in_tmux(self):
        with tempfile.TemporaryDirectory() as work:
            cells = bytearray(b" \x07" * 2000)
            for row, text in enumerate(ROWS):
                for column, char in enumerate(text):
                    cells[(row * 80 + column) * 2] = ord(char)
            with open(os.path.join(work, "PIC.BIN"), "wb") as f:
                f.write(cells)
            subprocess.run([VEXILON, "--export", "ans", "PIC.BIN", "PIC.ANS"], cwd=work, check=True)
            script = os.path.join(work, "show.sh")
            with open(script, "w") as f:
                # Nothing is printed after the file: it leaves the cursor on the last row.
                f.write('iconv -f CP437 -t UTF-8 "%s"; sleep 60\n' % os.path.join(work, "PIC.ANS"))
            tmux = Tmux("sh " + script, env={"TERM": "tmux-256color"})
            self.addCleanup(tmux.close)
            tmux.wait_for("last")  # the picture's last text
            shown = tmux.text()
            for row, text in enumerate(ROWS):
                self.assertEqual(shown[row].rstrip(), text.replace("\x01", " ").rstrip(), "row %d" % (row + 1))


if __name__ == "__main__":
    unittest.main()

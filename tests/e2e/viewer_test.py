"""The viewer in a real terminal (tmux, 80 x 30): a two-picture show with a key pause
between the pictures leaves the last one on the normal screen with the shell prompt
below it, and a redirected standard output takes the banner and usage text. At 80 x 25,
every way a show can end (no pause, a key pause, a timed pause) and every kind of file
leave the whole picture, colours included, on the terminal after the program is gone."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_screen import Tmux  # noqa: E402

VEXSHOW = os.path.abspath(os.environ.get("VX_VEXSHOW", "build/vexshow"))
VEXILON = os.path.abspath(os.environ.get("VX_VEXILON", "build/vexilon"))
ROWS = 25
PAUSE = "Pause - Press Any Key to Continue"


def script(work, command, status='echo "EXIT=$?"'):
    path = os.path.join(work, "run.sh")
    with open(path, "w") as f:
        f.write('cd "%s" && %s; %s; sleep 60\n' % (work, command, status))
    return "sh " + path


def write_pictures(work):
    """One full-screen picture of every row in its own colours, as ANSI text, as a
    screen-memory image and as a save file (the editor's own export of the ANSI text)."""
    ansi = b""
    for row in range(1, ROWS + 1):
        ansi += b"\x1b[%d;1H\x1b[%d;3%d;4%dmROW %02d " % (row, row % 2, 1 + row % 7, row % 3, row) + b"\xdb\xb1" * 10
    with open(os.path.join(work, "PIC.ANS"), "wb") as f:
        f.write(ansi)
    cells = bytearray()
    for row in range(1, ROWS + 1):
        text = (b"BIN %02d " % row + b"\xb2" * (row + 10)).ljust(80)
        for column, ch in enumerate(text):
            cells += bytes([ch, (row + column // 10) % 8 << 4 | (15 - row % 16)])
    with open(os.path.join(work, "PIC.BIN"), "wb") as f:
        f.write(bytes(cells))
    subprocess.run([VEXILON, "--export", "vx", "PIC.ANS", "PIC.VX"], cwd=work, check=True)


def headless_show(work, options, keys):
    """What the viewer's display memory holds at the end of the show, its pauses
    answered by the key script: the text of each row and the 4000 bytes of cells."""
    script = os.path.join(work, "keys.txt")
    with open(script, "w") as f:
        f.write(keys)
    dump = os.path.join(work, "screen.bin")
    text = subprocess.run([VEXSHOW, "--headless", "--keys", script, "--dump-screen", dump, "--dump-text"]
                          + options.split(), cwd=work, check=True, capture_output=True, text=True).stdout
    with open(dump, "rb") as f:
        return text.split("\n")[:ROWS], f.read()


class ViewerInTmux(unittest.TestCase):
    def test_the_last_picture_stays_after_the_show(self):
        cases = [  # options, the key that answers a pause, the headless run's key script
            ("/c PIC.ANS", "", ""),
            ("/c PIC.ANS /k", "x", "x"),
            ("/c PIC.ANS /t1", "", "<Wait:2000>x"),  # a key after the pause is over
            ("/c PIC.BIN", "", ""),
            ("/c PIC.VX", "", ""),
        ]
        with tempfile.TemporaryDirectory() as work:
            write_pictures(work)
            for options, key, keys in cases:
                with self.subTest(options=options):
                    rows, cells = headless_show(work, options, keys)
                    self.assertTrue(rows[ROWS - 1].strip(), "the picture reaches the last row")
                    # No line end after the status: the prompt's line is the only one
                    # that scrolls the picture, by exactly one row.
                    tmux = Tmux(script(work, '"%s" %s' % (VEXSHOW, options), 'printf "EXIT=%s" "$?"'),
                                env={"TERM": "tmux-256color"}, height=ROWS)
                    self.addCleanup(tmux.close)
                    if key:
                        tmux.wait_for(PAUSE)
                        tmux.keys(key)
                    tmux.wait_for("EXIT=0")
                    shown = tmux.text()
                    self.assertFalse(tmux.alternate_on())
                    self.assertEqual([r.rstrip() for r in shown[:ROWS - 1]], rows[1:])
                    self.assertEqual(shown[ROWS - 1].strip(), "EXIT=0")
                    for y, row in enumerate(tmux.cells()[:ROWS - 1]):
                        for x, (glyph, fg, bg, _) in enumerate(row):
                            attribute = cells[((y + 1) * 80 + x) * 2 + 1]
                            if glyph != " ":
                                self.assertEqual((fg, bg), (attribute & 15, attribute >> 4 & 7),
                                                 "row %d column %d" % (y + 2, x + 1))

    def test_two_pictures_with_a_key_pause(self):
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "ONE.ANS"), "wb") as f:
                f.write(b"\x1b[1;33mFIRST PICTURE")
            with open(os.path.join(work, "TWO.ANS"), "wb") as f:
                f.write(b"\x1b[1;32mSECOND")
            tmux = Tmux(script(work, '"%s" /c ONE.ANS /k /c two' % VEXSHOW),
                        env={"TERM": "tmux-256color"}, height=30)
            self.addCleanup(tmux.close)
            screen = tmux.wait_for("Pause - Press Any Key to Continue")
            self.assertIn("FIRST PICTURE", screen)
            self.assertFalse(tmux.alternate_on())
            tmux.keys("x")
            tmux.wait_for("EXIT=0")
            rows = tmux.text()
            self.assertEqual(rows[0].rstrip(), "SECOND")
            self.assertEqual(tmux.cells()[0][0][1:3], (10, 0))  # bright green on black
            self.assertNotIn("Pause", "\n".join(rows))
            # The prompt's line comes under the 25 rows of the picture.
            self.assertEqual(rows[25].strip(), "EXIT=0")

    def test_redirected_output_takes_the_usage_text(self):
        with tempfile.TemporaryDirectory() as work:
            tmux = Tmux(script(work, '"%s" > out.txt' % VEXSHOW), env={"TERM": "tmux-256color"}, height=30)
            self.addCleanup(tmux.close)
            screen = tmux.wait_for("EXIT=0")
            self.assertNotIn("Usage:", screen)
            with open(os.path.join(work, "out.txt")) as f:
                lines = f.read().split("\n")
            self.assertTrue(lines[0].startswith("VEXSHOW v3.20"))
            self.assertIn("ie: VEXSHOW /cs10 DEMO.VX /pm1,24\"Press a Key\"kc SHUTTLE2.ANS /t10c", lines)


if __name__ == "__main__":
    unittest.main()

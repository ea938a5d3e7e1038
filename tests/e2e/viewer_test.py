"""The viewer in a real terminal (tmux, 80 x 30): a two-picture show with a key pause
between the pictures leaves the last one on the normal screen with the shell prompt
below it, and a redirected standard output takes the banner and usage text."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_screen import Tmux  # noqa: E402

VEXSHOW = os.path.abspath(os.environ.get("VX_VEXSHOW", "build/vexshow"))


def script(work, command):
    path = os.path.join(work, "run.sh")
    with open(path, "w") as f:
        f.write('cd "%s" && %s; echo "EXIT=$?"; sleep 60\n' % (work, command))
    return "sh " + path


class ViewerInTmux(unittest.TestCase):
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

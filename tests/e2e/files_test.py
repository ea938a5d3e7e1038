"""Files in a real terminal (tmux at 80 x 25): the picture named on the command line
shows once the title screen is gone, and Alt-S with Enter at every question writes it
back as an ANSI file under the typed name (its case kept, the extension added in the
same case), in the directory the editor started in."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_screen import Tmux  # noqa: E402

VEXILON = os.path.abspath(os.environ.get("VX_VEXILON", "build/vexilon"))


class FilesInTmux(unittest.TestCase):
    def test_command_line_file_and_save(self):
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "sun.ans"), "wb") as f:
                f.write(b"\x1b[1;33mSUNSHINE\r\n")
            script = os.path.join(work, "run.sh")
            with open(script, "w") as f:
                f.write('cd "%s" && VEXILON_HOME="%s" "%s" sun; sleep 60\n' % (work, work, VEXILON))
            tmux = Tmux("sh " + script, env={"TERM": "tmux-256color"})
            self.addCleanup(tmux.close)
            tmux.past_title("SUNSHINE")
            self.assertEqual(tmux.cells()[0][0][1:3], (14, 0))   # yellow on black
            tmux.keys("M-s")
            tmux.wait_for("Save in Ansi")
            tmux.keys("Enter")
            tmux.wait_for("Video Preparation?")
            tmux.keys("Enter")
            tmux.wait_for("Maximum Output Line Length?")
            tmux.keys("Enter")
            tmux.wait_for("Ansi Display Speed")
            tmux.keys("Enter")
            tmux.wait_for("Enter filename to use")
            tmux.keys("copy", "Enter")
            tmux.wait_for("copy.ans saved using")
            with open(os.path.join(work, "copy.ans"), "rb") as f:
                saved = f.read()
            self.assertIn(b"SUNSHINE", saved)


if __name__ == "__main__":
    unittest.main()

"""iCE colours in a real terminal (tmux, 80 x 25): a picture whose SAUCE record sets the
iCE flag shows its blink bit as a bright background in the viewer and the editor; the
same cells without the flag blink, unless --ice asks for iCE colours."""
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_screen import Tmux  # noqa: E402

VEXILON = os.path.abspath(os.environ.get("VX_VEXILON", "build/vexilon"))
VEXSHOW = os.path.abspath(os.environ.get("VX_VEXSHOW", "build/vexshow"))

# Yellow on blue with the blink bit: blue (1) becomes bright blue (9) under iCE.
ART = b"\x1b[5;44;33mICE\x1b[0m"


def sauce(flags):
    record = (b"SAUCE00" + b"Cold".ljust(35) + b"Ann".ljust(20) + b"".ljust(20) + b"20260101" +
              struct.pack("<IBBHHHHBB", len(ART), 1, 1, 80, 1, 0, 0, 0, flags) + b"IBM VGA".ljust(22, b"\0"))
    return b"\x1a" + record


def script(work, command):
    path = os.path.join(work, "run.sh")
    with open(path, "w") as f:
        f.write('cd "%s" && VEXILON_HOME="%s" %s; echo "EXIT=$?"; sleep 60\n' % (work, work, command))
    return "sh " + path


class IceColoursInTmux(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)
        for name, data in (("ICE.ANS", ART + sauce(1)), ("BLINK.ANS", ART + sauce(0)), ("BARE.ANS", ART)):
            with open(os.path.join(self.work.name, name), "wb") as f:
                f.write(data)

    def first_cell(self, command, editor=False):
        tmux = Tmux(script(self.work.name, command), env={"TERM": "tmux-256color"})
        self.addCleanup(tmux.close)
        if editor:
            tmux.past_title("ICE")
        else:
            tmux.wait_for("Pause - Press Any Key to Continue")
        return tmux.cells()[0][0]

    def test_viewer(self):
        cases = [
            ("ICE.ANS", "", ("I", 14, 9, False)),
            ("BLINK.ANS", "", ("I", 14, 1, True)),
            ("BARE.ANS", "", ("I", 14, 1, True)),
            ("BARE.ANS", "--ice ", ("I", 14, 9, False)),
        ]
        for name, switch, cell in cases:
            with self.subTest(name=name, switch=switch):
                self.assertEqual(self.first_cell('"%s" %s/c %s /k' % (VEXSHOW, switch, name)), cell)

    def test_editor(self):
        self.assertEqual(self.first_cell('"%s" ICE.ANS' % VEXILON, editor=True), ("I", 14, 9, False))
if __name__ == "__main__":
    unittest.main()

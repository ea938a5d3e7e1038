"""The terminal backend as users meet it in tmux: pastes kept whole, Ctrl-Up and
Ctrl-Down acting at once, a notice that fits a small terminal while keys wait, the
shell's notice on the normal screen, the terminal restored on every signal that ends
the program, a stop that never happens, and a save past the file-size limit."""
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_screen import Tmux  # noqa: E402

VEXILON = os.path.abspath(os.environ.get("VX_VEXILON", "build/vexilon"))
ENV = {"TERM": "tmux-256color"}
FOX = "The quick brown fox jumps over the lazy dog"


def child_pid(parent, timeout=10.0):
    """The program started by the pane's shell."""
    end = time.time() + timeout
    while time.time() < end:
        found = subprocess.run(["pgrep", "-P", str(parent)], capture_output=True, text=True).stdout.split()
        if found:
            return int(found[0])
        time.sleep(0.05)
    raise AssertionError("no child of %d" % parent)


class PlatformInTmux(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.TemporaryDirectory()
        self.addCleanup(self.home.cleanup)

    def editor(self, command=None, env=None):
        """The editor past its title screen; command defaults to the editor itself."""
        full_env = dict(ENV, VEXILON_HOME=self.home.name, **(env or {}))
        tmux = Tmux(command or VEXILON, env=full_env)
        self.addCleanup(tmux.close)
        tmux.past_title()
        return tmux

    def wait_until(self, condition, what, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            if condition():
                return
            time.sleep(0.05)
        self.fail("timed out waiting for " + what)

    def test_a_paste_is_typed_whole(self):
        tmux = self.editor()
        tmux.run("send-keys", "-l", FOX)
        tmux.wait_for(FOX + "\n")
        # A pasted path in the file selector is not cut either.
        folder = os.path.join(self.home.name, "a-folder-with-a-rather-long-name")
        os.mkdir(folder)
        with open(os.path.join(folder, "PASTED.ANS"), "w") as f:
            f.write("FROM THE PASTED PATH")
        tmux.run("set-buffer", "C:" + folder.replace("/", "\\") + "\\PASTED.ANS")
        tmux.keys("M-l")
        tmux.wait_for("Continue? (Yes/No)")
        tmux.keys("y")
        tmux.wait_for("Type in filename")
        tmux.run("paste-buffer")
        tmux.keys("Enter")
        tmux.wait_for("FROM THE PASTED PATH")

    def test_ctrl_up_and_down_act_at_once_once_per_press(self):
        tmux = self.editor()
        tmux.keys("C-Down", "C-Down", "C-Down")
        # The status line shows the pen colour without any further key: 15 - 3.
        self.wait_until(lambda: tmux.cells()[24][9][1] == 12, "the pen colour on the status line")
        tmux.keys("C-Up", "a")
        # Row 1 itself: an "a" is on the status line from the start.
        self.wait_until(lambda: tmux.text()[0].startswith("a"), "the typed a")
        self.assertEqual(tmux.cells()[0][0][:2], ("a", 13))

    def test_too_small_notice_fits_and_keys_wait_for_the_picture(self):
        tmux = self.editor("sh -c '\"%s\"; echo AFTER-EXIT; sleep 60'" % VEXILON)
        full = "The terminal must be at least 80 x 25 to show this program; please enlarge it."
        for width, height, wanted in ((60, 20, full), (70, 20, full), (30, 10, full),
                                      (20, 1, "Needs 80 x 25"), (4, 1, "80x2")):
            tmux.run("resize-window", "-x", str(width), "-y", str(height))
            self.wait_until(lambda: " ".join(" ".join(tmux.text()).split()) == wanted,
                            "the notice at %d x %d; screen:\n%s" % (width, height, "\n".join(tmux.text())))
            for line in tmux.text():
                self.assertLessEqual(len(line.rstrip()), width)
        # Keys typed now wait for the picture: Alt-X and Yes do not end the program unseen.
        tmux.keys("M-x", "y")
        time.sleep(1)
        self.assertEqual(" ".join(tmux.text()).strip(), "80x2")
        tmux.run("resize-window", "-x", "80", "-y", "25")
        tmux.wait_for("AFTER-EXIT")

    def test_shell_notice_shows_on_the_normal_screen(self):
        tmux = self.editor(env={"COMSPEC": "", "SHELL": "/bin/sh", "PS1": "SHELL-PROMPT$ "})
        tmux.keys("Hi", "M-x")
        tmux.wait_for("Do you want to exit Vexilon or Shell")
        tmux.keys("s")
        screen = tmux.wait_for("SHELL-PROMPT$")
        self.assertFalse(tmux.alternate_on())
        self.assertIn('Type "EXIT" to return to Vexilon...', screen)
        tmux.keys("exit", "Enter")
        self.wait_until(tmux.alternate_on, "the editor's screen")
        tmux.wait_for("Hi")

    def test_signals_that_end_the_program_restore_the_terminal(self):
        for sig in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF,
                    signal.SIGXCPU, signal.SIGPIPE, signal.SIGTERM, signal.SIGRTMIN + 2):
            with self.subTest(signal=sig):
                stty = os.path.join(self.home.name, "stty")
                script = os.path.join(self.home.name, "run.sh")
                with open(script, "w") as f:
                    f.write('"%s"\necho "STATUS=$?"; stty -a > "%s"; echo AFTER-EXIT; sleep 60\n' % (VEXILON, stty))
                tmux = self.editor("sh " + script)
                os.kill(child_pid(tmux.pane_pid()), sig)
                screen = tmux.wait_for("AFTER-EXIT")
                self.assertIn("STATUS=%d" % (128 + sig), screen)  # still ended by the signal
                self.assertFalse(tmux.alternate_on())
                with open(stty) as f:
                    modes = f.read().split()
                for mode in ("icanon", "echo", "isig"):
                    self.assertIn(mode, modes)
                tmux.close()

    def test_a_stop_that_never_happens_takes_the_terminal_back(self):
        # Started straight from tmux the editor leads its own session: its process group
        # is orphaned and the kernel discards the stop.
        tmux = self.editor()
        tmux.keys("Hi")
        tmux.wait_for("Hi")
        os.kill(tmux.pane_pid(), signal.SIGTSTP)
        time.sleep(0.5)
        self.wait_until(tmux.alternate_on, "the editor's screen back")
        # A key typed in the moment the terminal was given up is flushed with it; keep
        # typing until one shows. On a cooked terminal none ever would.
        def typed():
            tmux.keys("!")
            return "Hi!" in "\n".join(tmux.text())
        self.wait_until(typed, "a key read in raw mode again")
        self.assertIn("Color Text", "\n".join(tmux.text()))  # the whole picture redrawn


class SaveUnderFileSizeLimit(unittest.TestCase):
    def test_a_save_past_the_limit_fails_like_a_full_disk(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "FULL.BIN"), "w") as f:
                f.write("the old cells")
            keys = os.path.join(folder, "keys")
            with open(keys, "w") as f:
                f.write("<Esc>X<Alt-S>BFULL<Enter>Y")

            def limit():
                resource.setrlimit(resource.RLIMIT_FSIZE, (1024, resource.RLIM_INFINITY))

            run = subprocess.run([VEXILON, "--headless", "--keys", keys, "--dump-text", "--home", folder],
                                 cwd=folder, preexec_fn=limit, capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertIn("Disk Full error while saving FULL.BIN", run.stdout)
            with open(os.path.join(folder, "FULL.BIN")) as f:
                self.assertEqual(f.read(), "the old cells")
            self.assertEqual(sorted(os.listdir(folder)), ["FULL.BIN", "keys"])


if __name__ == "__main__":
    unittest.main()

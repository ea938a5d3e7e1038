"""Drives a program in a private tmux server at 80 x 25 and reads back what the
terminal shows: text, colours and blink of every cell, from capture-pane -e."""
import os
import re
import subprocess
import time

# PC colour of each ANSI colour number (ANSI swaps the red and blue bits).
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]
VGA = {(0x00, 0x00, 0x00): 0, (0x00, 0x00, 0xAA): 1, (0x00, 0xAA, 0x00): 2, (0x00, 0xAA, 0xAA): 3,
       (0xAA, 0x00, 0x00): 4, (0xAA, 0x00, 0xAA): 5, (0xAA, 0x55, 0x00): 6, (0xAA, 0xAA, 0xAA): 7,
       (0x55, 0x55, 0x55): 8, (0x55, 0x55, 0xFF): 9, (0x55, 0xFF, 0x55): 10, (0x55, 0xFF, 0xFF): 11,
       (0xFF, 0x55, 0x55): 12, (0xFF, 0x55, 0xFF): 13, (0xFF, 0xFF, 0x55): 14, (0xFF, 0xFF, 0xFF): 15}


class Tmux:
    def __init__(self, command, env=None, width=80, height=25):
        self.socket = "vxtest-%d-%d" % (os.getpid(), int(time.time() * 1000) % 100000)
        full_env = dict(os.environ)
        full_env.pop("TMUX", None)
        if env:
            full_env.update(env)
        self.env = full_env
        self.run("new-session", "-d", "-x", str(width), "-y", str(height), command)

    def run(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args),
                              env=self.env, check=True, capture_output=True, text=True).stdout

    def keys(self, *keys):
        self.run("send-keys", *keys)

    def raw(self, data):
        self.run("send-keys", "-H", *["%02x" % b for b in data])

    def text(self):
        return self.run("capture-pane", "-p").split("\n")

    def pane_pid(self):
        return int(self.run("display", "-p", "#{pane_pid}").strip())

    def alternate_on(self):
        return self.run("display", "-p", "#{alternate_on}").strip() == "1"

    def wait_for(self, needle, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            screen = "\n".join(self.text())
            if needle in screen:
                return screen
            time.sleep(0.05)
        raise AssertionError("timed out waiting for %r; screen:\n%s" % (needle, "\n".join(self.text())))

    def past_title(self, then="Press Alt-H for Available Commands."):
        """Waits for the editor's title screen, ends it with a key that is not typed, and
        waits for `then` (by default the edit screen's start hint)."""
        self.wait_for("Press any key to begin editing")
        self.keys("x")
        return self.wait_for(then)

    def cells(self):
        """Rows of (glyph, foreground, background, blink) read from capture-pane -e."""
        lines = self.run("capture-pane", "-p", "-e").split("\n")
        rows = []
        # tmux writes only what changes from the cell before, across line ends too: a
        # line takes the rendition the previous one ended with.
        fg, bg, bold, blink = 7, 0, False, False
        for line in lines:
            row = []
            for m in re.finditer(r"\x1b\[([0-9;:]*)m|([^\x1b])", line):
                if m.group(2) is not None:
                    shown = fg + 8 if bold and fg < 8 else fg
                    row.append((m.group(2), shown, bg, blink))
                    continue
                params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] or [0]
                i = 0
                while i < len(params):
                    p = params[i]
                    if p == 0:
                        fg, bg, bold, blink = 7, 0, False, False
                    elif p == 1:
                        bold = True
                    elif p == 22:
                        bold = False
                    elif p == 5:
                        blink = True
                    elif p == 25:
                        blink = False
                    elif 30 <= p <= 37:
                        fg = ANSI_TO_PC[p - 30]
                    elif 90 <= p <= 97:
                        fg = ANSI_TO_PC[p - 90] + 8
                    elif p == 39:
                        fg = 7
                    elif 40 <= p <= 47:
                        bg = ANSI_TO_PC[p - 40]
                    elif 100 <= p <= 107:
                        bg = ANSI_TO_PC[p - 100] + 8
                    elif p == 49:
                        bg = 0
                    elif p in (38, 48) and i + 1 < len(params):
                        if params[i + 1] == 2 and i + 4 < len(params):
                            colour = VGA.get(tuple(params[i + 2:i + 5]), -1)
                            i += 4
                        elif params[i + 1] == 5 and i + 2 < len(params):
                            n = params[i + 2]
                            colour = ANSI_TO_PC[n] if n < 8 else (ANSI_TO_PC[n - 8] + 8 if n < 16 else -1)
                            i += 2
                        else:
                            colour = -1
                        if p == 38:
                            fg = colour
                        else:
                            bg = colour
                    i += 1
            rows.append(row)
        return rows

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], env=self.env, capture_output=True)

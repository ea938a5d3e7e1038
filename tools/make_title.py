#!/usr/bin/env python3
"""Draws the editor's title screen (an eight-row logo and a title panel) and writes it
as compact crunched streams into editor/title_art.cpp. Run it after changing the art;
the unit tests check that the stored streams decode and encode back to themselves."""
import os
import re

LETTERS = {
    "V": ["#     #", "#     #", "#     #", " #   # ", " #   # ", "  # #  ", "   #   "],
    "E": ["#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#######"],
    "X": ["#     #", " #   # ", "  # #  ", "   #   ", "  # #  ", " #   # ", "#     #"],
    "I": ["#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "#######"],
    "L": ["#      ", "#      ", "#      ", "#      ", "#      ", "#      ", "#######"],
    "O": [" ##### ", "#     #", "#     #", "#     #", "#     #", "#     #", " ##### "],
    "N": ["#     #", "##    #", "# #   #", "#  #  #", "#   # #", "#    ##", "#     #"],
}
WORD = "VEXILON"
HERE = os.path.dirname(os.path.abspath(__file__))


def program_version():
    """The version the program states everywhere else, read from where it is kept, so
    the title cannot fall behind it."""
    with open(os.path.join(HERE, "..", "formats", "native_header.h")) as f:
        return re.search(r'kProgramVersion = "([^"]+)"', f.read()).group(1)


VERSION = "Version " + program_version()
YELLOW, LIGHT_BLUE, BLUE_BG, LIGHT_CYAN, LIGHT_RED, GREY = 14, 9, 1, 11, 12, 7

PANEL = [
    "╔══════════════════════════════════════════════════╗",
    "║                                                  ║",
    "║        V E X I L O N         {version:<20}║",
    "║                                                  ║",
    "║   Colour character pictures and animations       ║",
    "║   for the 80 x 25 text screen.                   ║",
    "║                                                  ║",
    "║   Alt-H  help                 Esc  menus         ║",
    "║   Alt-X  exit                 F12  full screen   ║",
    "║                                                  ║",
    "║          Press any key to begin editing          ║",
    "╚══════════════════════════════════════════════════╝",
]
PANEL_LEFT = 15  # 1-based column of the panel

CP437 = {}
for code in range(128, 256):
    CP437[bytes([code]).decode("cp437")] = code


def glyph(ch):
    return ord(ch) if ord(ch) < 128 else CP437[ch]


def logo_rows():
    """Eight rows of 80 (character, attribute) cells: yellow letters with a light blue
    shadow on a blue band."""
    grid = [[" "] * 80 for _ in range(8)]
    left = (80 - (len(WORD) * 7 + (len(WORD) - 1) * 3)) // 2
    for i, letter in enumerate(WORD):
        for r, line in enumerate(LETTERS[letter]):
            for c, ch in enumerate(line):
                if ch == "#":
                    grid[r][left + i * 10 + c] = "#"
    rows = []
    for r in range(8):
        row = []
        for c in range(80):
            if grid[r][c] == "#":
                row.append((219, BLUE_BG << 4 | YELLOW))
            elif r > 0 and c > 0 and grid[r - 1][c - 1] == "#":
                row.append((177, BLUE_BG << 4 | LIGHT_BLUE))
            else:
                row.append((32, BLUE_BG << 4 | LIGHT_BLUE))
        rows.append(row)
    return rows


def panel_rows():
    rows = []
    for line in PANEL:
        line = line.format(version=VERSION)
        row = [(32, 0)] * 80
        for i, ch in enumerate(line):
            colour = LIGHT_CYAN if ch in "╔╗╚╝═║" else GREY
            row[PANEL_LEFT - 1 + i] = (glyph(ch), colour)
        text = line
        for word, colour in (("V E X I L O N", YELLOW), (VERSION, YELLOW), ("Alt-H", LIGHT_RED),
                             ("Alt-X", LIGHT_RED), ("Esc", LIGHT_RED), ("F12", LIGHT_RED),
                             ("Press any key to begin editing", YELLOW)):
            at = text.find(word)
            if at >= 0:
                for j in range(len(word)):
                    ch, _ = row[PANEL_LEFT - 1 + at + j]
                    row[PANEL_LEFT - 1 + at + j] = (ch, colour)
        rows.append(row)
    return rows


def encode(rows):
    """The crunched encoding of whole rows, as the editor's encoder makes it."""
    out = []
    last_fg, last_bg, blink = -1, -1, False
    first = True
    for row in rows:
        run = [0, 0, -1, -1]  # length, character, foreground, background

        def flush():
            nonlocal last_fg, last_bg, blink
            length, ch, fg, bg = run
            if length == 0:
                return
            if fg != last_fg and ch != 32:
                if last_fg == -1 or (fg & 15) != (last_fg & 15):
                    out.append(fg & 15)
                if bool(fg & 128) != blink:
                    out.append(27)
                    blink = not blink
                last_fg = fg
            if bg != last_bg:
                out.append(16 + bg)
                last_bg = bg
            if ch == 32 and length > 2:
                out.extend([25, length - 1])
            elif length > 3 or ch < 32:
                out.extend([26, length - 1, ch])
            else:
                out.extend([ch] * length)

        for ch, attr in row:
            if ch in (0, 255):
                ch = 32
            fg = (attr & 15) | (128 if attr & 128 else 0)
            bg = (attr >> 4) & 7
            if first:
                out.append(16 + bg)
                last_bg = bg
                first = False
            if ch == run[1] and bg == run[3] and (fg == run[2] or run[1] == 32):
                run[0] += 1
            else:
                flush()
                run[0] = 1
            run[1], run[2], run[3] = ch, fg, bg
        if run[3] != 0 or run[1] != 32:
            flush()
        out.append(24)
    return out


def cpp_array(name, data):
    lines = []
    for i in range(0, len(data), 20):
        lines.append("    " + ", ".join(str(b) for b in data[i:i + 20]) + ",")
    return "const std::uint8_t %s[] = {\n%s\n};\n" % (name, "\n".join(lines))


def main():
    rows = logo_rows()
    parts = ["// Made by tools/make_title.py: the title screen as crunched streams.",
             '#include "editor/title_art.h"', "", "namespace vx {", "namespace {", ""]
    for k, row in enumerate(rows):
        parts.append(cpp_array("kLogoRow%d" % k, encode([row])))
    parts.append(cpp_array("kPanel", encode(panel_rows())))
    parts.append("}  // namespace\n")
    parts.append("std::span<const std::uint8_t> titleLogoRow(int k) {")
    parts.append("  static const std::span<const std::uint8_t> rows[kTitleLogoRows] = {")
    parts.append("      " + ", ".join("kLogoRow%d" % k for k in range(8)) + "};")
    parts.append("  return rows[k];")
    parts.append("}\n")
    parts.append("std::span<const std::uint8_t> titlePanel() { return kPanel; }\n")
    parts.append("}  // namespace vx")
    with open(os.path.join(HERE, "..", "editor", "title_art.cpp"), "w") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()

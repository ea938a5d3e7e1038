#!/usr/bin/env python3
"""Draws the three pages of the edit loop's quick reference and writes them as crunched
streams into help/quick_reference_art.cpp. The pictures use the help colour codes:
0 on 16 the title frame, 2 on 18 the title, 6 on 22 key names and headings, 5 on 21
all other text; the help screen points those codes at the colour scheme. Run it after
changing the texts; the unit tests check that the stored streams decode and encode
back to themselves."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_title import cpp_array, encode  # noqa: E402  the editor's encoder, shared

FRAME, TITLE, KEY, TEXT = 0x00, 0x22, 0x66, 0x55
TITLE_TEXT = " VEXILON v3.2 - Quick Reference Command Guide - Page 1 "
DIGIT_COLUMN = 55  # where the page number of the title stands
BODY_ROW = 5       # pages 2 and 3 are drawn from here
PROSE = 2          # left margin of running text

PAGE1_COMMANDS = [
    ("Alt-A", "Change Text Color Attributes", "Alt-N", "Ruler"),
    ("Alt-B", "Block Action Commands", "Alt-O", "Change Drive/Sub Directory"),
    ("Alt-C", "Clear Current Screen", "Alt-P", "Paint/Fill Commands"),
    ("Alt-D", "Default Clear Screen Color", "Alt-Q", "Redraw Screen (animator)"),
    ("Alt-E", "Change Page Layer/Sprite Mode", "Alt-R", "Restore Current Line"),
    ("Alt-F", "Function Key Sets Available", "Alt-S", "Save Screen"),
    ("Alt-G", "Global Commands", "Alt-T", "Tab Setup"),
    ("Alt-H", "Help", "Alt-U", "Use Colors under Cursor"),
    ("Alt-I", "Insert a Line", "Alt-V", "View a Screen (not load)"),
    ("Alt-J", "Animation Mode Options/Toggle", "Alt-W", "Edit Character (animator)"),
    ("Alt-K", "Delete a File", "Alt-X", "Exit Vexilon"),
    ("Alt-L", "Load Screen", "Alt-Y", "Delete Current Line"),
    ("Alt-M", "Select Draw Mode (toggle)", "Alt-Z", "Erase Cursor Character (animator)"),
    ("Alt-(0-9)", "Macro Key Sequences", "Alt-F(1-10)", "Select Character Sets 1 to 10"),
    ("Alt-=", "Toggle Macro Learn Mode", "Ctrl-F(1-5)", "Select Character Sets 11 to 15"),
    ("ESC", "Pull-Down Menu System", "Ctrl-PrtSc", "Toggle Full Screen Editing"),
    ("Ctrl-Z", "Undo Last Command", "Ctrl-Y", "Redo Undone Command"),
]
LEFT_KEY, LEFT_TEXT, RIGHT_KEY, RIGHT_TEXT = 2, 8, 39, 45  # a longer key pushes its text right

PAGE2_MOVES = [
    ("Ctrl-Home", "First Character on Line", "Ctrl-PgUp", "Upper Left Corner"),
    ("Ctrl-End", "Last Character on Line", "Ctrl-PgDn", "Lower Right Corner"),
    ("Home", "First Column of Line", "PgUp", "First Line in Column"),
    ("End", "Last Column of Line", "PgDn", "Last Line in Column"),
    ("Tab", "Next Tab Position", "Shift-Tab", "Previous Tab Position"),
]
PAGE2_COLOURS = [
    ("Ctrl-Up", "Increment Foreground", "Ctrl-Down", "Decrement Foreground"),
    ("Ctrl-Right", "Increment Background", "Ctrl-Left", "Decrement Background"),
]
MOVE_LEFT_KEY, MOVE_LEFT_TEXT, MOVE_RIGHT_KEY, MOVE_RIGHT_TEXT = 4, 16, 42, 54

# Running text: (row, text); {braces} mark words in the key colour.
PAGE2_TEXT = [
    (5, "The cursor can be moved using the directional (arrow) keys or mouse.  In"),
    (6, "addition the following keys can be used for extended movement control:"),
    (14, "To change the current color combination, users are encouraged to use the {ALT-A}"),
    (15, "command or the pull-down menus.  However, experienced users may find using"),
    (16, "the following keys more convenient:"),
    (21, "Please note:  The {Ctrl-Up/Down} keys are normally undefined on most computers."),
    (22, "              Attempts have been taken to make them operate properly, however"),
    (23, "              there is a possibility of them not working."),
]
PAGE3_TEXT = [
    (5, "{Miscellaneous Comments}"),
    (7, "Vexilon supports two types of blank space:  transparent (normal) and opaque"),
    (8, "(solid).  A normal space lets the pages below it show through when pages are"),
    (9, "laid over each other; a solid space is black and hides them.  Solid spaces"),
    (10, "are useful for sprite operations that need an area of black which is not"),
    (11, "transparent (see the example file DEMO.VX).  Type a solid space with"),
    (12, "{Shift-Space} (or {Ctrl-Space} where Shift-Space cannot be told apart)."),
    (13, "Solid spaces flicker under the cursor, so that normal and solid spaces can"),
    (14, "be told apart."),
    (16, "{Mouse Users}"),
    (18, "The {left} button marks blocks, the {right} button opens the pull-down menu and"),
    (19, "the {middle} button (if present) toggles draw mode.  Inside a sub-command the"),
    (20, "right button shows a pop-up of the commands available there: choose an option"),
    (21, "by placing the pointer on it and pressing the right button.  Pressing the"),
    (22, "right button with the pointer outside the pop-up leaves it."),
    (24, "{Ctrl-Z}/{Ctrl-Y}: a run of typing along one row is undone and redone as one."),
]
FOOTERS = {
    1: "Press Any Key for Next Page / {[ESC]} to Return",
    2: "Press Any Key for Next Page / {[ESC]} to Return / {[PGUP]} for Previous Page",
    3: "{[PGUP]} for Previous Page / Any Other Key to Return",
}


class Screen:
    def __init__(self, first_row, last_row):
        self.first = first_row
        self.rows = {r: [(32, TEXT)] * 80 for r in range(first_row, last_row + 1)}

    def put(self, row, column, text, colour):
        cells = self.rows[row]
        for i, ch in enumerate(text):
            assert column - 1 + i < 80, (row, text)
            cells[column - 1 + i] = (ord(ch) if ord(ch) < 128 else ch.encode("cp437")[0], colour)

    def marked(self, row, column, text):
        """Text with {braces} around the words in the key colour."""
        at = column
        for i, part in enumerate(text.replace("}", "{").split("{")):
            self.put(row, at, part, KEY if i % 2 else TEXT)
            at += len(part)

    def centred(self, row, text):
        self.marked(row, (80 - len(text.replace("{", "").replace("}", ""))) // 2 + 1, text)

    def table(self, first_row, entries, columns):
        left_key, left_text, right_key, right_text = columns
        for n, (k1, t1, k2, t2) in enumerate(entries):
            row = first_row + n
            self.put(row, left_key, k1, KEY)
            self.put(row, max(left_text, left_key + len(k1) + 1), t1, TEXT)
            self.put(row, right_key, k2, KEY)
            self.put(row, max(right_text, right_key + len(k2) + 1), t2, TEXT)

    def picture(self):
        """The rows as the encoder takes them: blanks after the last text are the
        cleared screen, so they cost nothing."""
        out = []
        for r in sorted(self.rows):
            row = list(self.rows[r])
            end = 80
            while end > 0 and row[end - 1] == (32, TEXT):
                end -= 1
            row[end:] = [(32, 0)] * (80 - end)
            out.append(row)
        return out


def page1():
    s = Screen(1, 25)
    width = len(TITLE_TEXT)
    left = DIGIT_COLUMN - width + 1  # the frame's column: the digit is the title's last but one character
    s.put(1, left, "\u250c" + "\u2500" * width + "\u2510", FRAME)
    s.put(2, left, "\u2502", FRAME)
    s.put(2, left + 1, TITLE_TEXT, TITLE)
    s.put(2, left + width + 1, "\u2502", FRAME)
    s.put(3, left, "\u2514" + "\u2500" * width + "\u2518", FRAME)
    assert s.rows[2][DIGIT_COLUMN - 1][0] == ord("1")
    s.put(5, 2, "The following commands are available:", TEXT)
    s.table(7, PAGE1_COMMANDS, (LEFT_KEY, LEFT_TEXT, RIGHT_KEY, RIGHT_TEXT))
    s.centred(25, FOOTERS[1])
    return s


def body_page(page, texts):
    """Pages 2 and 3: running text from row 5 and the footer."""
    s = Screen(BODY_ROW, 25)
    for row, text in texts:
        s.marked(row, PROSE, text)
    s.centred(25, FOOTERS[page])
    return s


def page2():
    s = body_page(2, PAGE2_TEXT)
    s.table(8, PAGE2_MOVES, (MOVE_LEFT_KEY, MOVE_LEFT_TEXT, MOVE_RIGHT_KEY, MOVE_RIGHT_TEXT))
    s.table(18, PAGE2_COLOURS, (MOVE_LEFT_KEY, MOVE_LEFT_TEXT, MOVE_RIGHT_KEY, MOVE_RIGHT_TEXT))
    return s


def main():
    pages = [encode(p.picture()) for p in (page1(), page2(), body_page(3, PAGE3_TEXT))]
    parts = ["// Made by tools/make_quick_reference.py: the quick reference of the edit loop as",
             "// crunched streams in the help colour codes.",
             '#include "help/quick_reference_art.h"', "", "namespace vx {", "namespace {", ""]
    for k, stream in enumerate(pages, start=1):
        parts.append(cpp_array("kPage%d" % k, stream))
    parts.append("}  // namespace\n")
    parts.append("std::span<const std::uint8_t> quickReferencePage(int page) {")
    parts.append("  static const std::span<const std::uint8_t> pages[kQuickReferencePages] = {kPage1, kPage2, kPage3};")
    parts.append("  return pages[page - 1];")
    parts.append("}\n")
    parts.append("}  // namespace vx")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "help", "quick_reference_art.cpp"), "w") as f:
        f.write("\n".join(parts) + "\n")
    print("page sizes:", [len(p) for p in pages])


if __name__ == "__main__":
    main()

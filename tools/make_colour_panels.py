#!/usr/bin/env python3
"""Draws the two colour panels (the colour dialog of Alt-A and the clear-screen colour
dialog of Alt-D) and writes them as crunched streams into editor/colour_panels_art.cpp.
The editor colours the numbers and the sample over the art and writes the values, so
the numbers here are plain grey. Run it after changing the layout; the unit tests check
that the stored streams decode and encode back to themselves and that every text stands
where the dialogs look for it."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_title import cpp_array, encode  # noqa: E402  the editor's encoder, shared

CYAN, GREY, LIGHT_GREEN, LIGHT_CYAN, YELLOW, WHITE = 3, 7, 10, 11, 14, 15
ROWS = 22  # both panels are drawn from row 1 and end with their frame on row 22

# The frame: single lines, columns 12-69.
FRAME_LEFT, FRAME_RIGHT = 12, 69
TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, ACROSS, DOWN = 218, 191, 192, 217, 196, 179


def foreground_numbers():
    """Rows 5 and 6: 0-15 and 16-31, each ending three columns after the one before,
    the last digit of 0 and of 16 in column 18."""
    texts = []
    for k in range(16):
        for row, value in ((5, k), (6, k + 16)):
            text = str(value)
            texts.append((row, 18 + 3 * k - len(text) + 1, text, GREY))
    return texts


def background_numbers():
    """Row 11: 0-7 from column 30, three columns apart."""
    return [(11, 30 + 3 * k, str(k), GREY) for k in range(8)]


COLOUR_DIALOG = [
    (3, 27, "Available Foreground Colors:", LIGHT_CYAN),
    *foreground_numbers(),
    (9, 27, "Available Background Colors:", LIGHT_CYAN),
    *background_numbers(),
    (14, 34, "Current Colors", WHITE),
    (15, 27, "Foreground=0", YELLOW),
    (15, 43, "Background=0", YELLOW),
    (18, 22, "Please Select Foreground Color (0-31):", LIGHT_GREEN),
    (20, 22, "Please Select Background Color  (0-7):", LIGHT_GREEN),
]

CLEAR_COLOUR_DIALOG = [
    (4, 24, "Change Default Clear Screen Color", YELLOW),
    (9, 27, "Available Background Colors:", LIGHT_CYAN),
    *background_numbers(),
    (14, 32, "Current Color = 0", WHITE),
    (18, 22, "Please Select Background Color (0-7):", LIGHT_GREEN),
]


def panel(texts):
    rows = [[(32, GREY)] * 80 for _ in range(ROWS)]

    def put(row, column, codes, colour):
        for i, code in enumerate(codes):
            rows[row - 1][column - 1 + i] = (code, colour)

    width = FRAME_RIGHT - FRAME_LEFT - 1
    put(1, FRAME_LEFT, [TOP_LEFT] + [ACROSS] * width + [TOP_RIGHT], CYAN)
    for row in range(2, ROWS):
        put(row, FRAME_LEFT, [DOWN], CYAN)
        put(row, FRAME_RIGHT, [DOWN], CYAN)
    put(ROWS, FRAME_LEFT, [BOTTOM_LEFT] + [ACROSS] * width + [BOTTOM_RIGHT], CYAN)
    for row, column, text, colour in texts:
        put(row, column, [ord(c) for c in text], colour)
    return rows


def main():
    colour = encode(panel(COLOUR_DIALOG))
    clear = encode(panel(CLEAR_COLOUR_DIALOG))
    text = "\n".join([
        "// Made by tools/make_colour_panels.py: the colour dialog and the clear-screen",
        "// colour dialog as crunched streams, drawn from row 1, column 1.",
        '#include "editor/colour_panels.h"',
        "",
        "namespace vx {",
        "namespace {",
        "",
        cpp_array("kColourPanel", colour),
        cpp_array("kClearColourPanel", clear),
        "}  // namespace",
        "",
        "std::span<const std::uint8_t> colourPanelArt() { return kColourPanel; }",
        "std::span<const std::uint8_t> clearColourPanelArt() { return kClearColourPanel; }",
        "",
        "}  // namespace vx",
        "",
    ])
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "editor", "colour_panels_art.cpp"), "w") as f:
        f.write(text)
    print("colour panel: %d bytes, clear-colour panel: %d bytes" % (len(colour), len(clear)))


if __name__ == "__main__":
    main()

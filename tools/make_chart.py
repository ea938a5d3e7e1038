#!/usr/bin/env python3
"""Draws the text of the character-set chart (title, F-key headings, set numbers with
the ALT and CTRL brackets, and the key help) and writes it as a crunched stream into
editor/charset_chart_art.cpp. The chart's colours and the characters of the sets are
laid over it by the editor, so the art carries text only. Run it after changing the
layout; the unit tests check that the stored stream decodes and encodes back to itself."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_title import cpp_array, encode  # noqa: E402  the editor's encoder, shared

FIRST_ROW, LAST_ROW = 2, 24  # the stream is drawn from row 2; row 24 holds the key help
GREY = 7
UP, DOWN = 24, 25  # arrow glyphs

# (row, column, text) with 1-based screen positions; a list of codes for glyphs below 32.
TEXTS = [
    (2, 16, "Extended Character Set Special Function Key Symbols"),
    (5, 26, "F1  F2  F3  F4  F5  F6  F7  F8  F9  F10"),
    (6, 21, "Set"),
    (11, 4, "ALT (F1-F10)"),
    (19, 4, "CTRL (F1-F5)"),
    (24, 19, [ord(c) for c in "Use "] + [UP, DOWN] + [ord(c) for c in " Arrow Keys to Select - Any Key to Return"]),
]
SET_ROWS = range(7, 22)  # sets 1-15
NUMBER_COLUMN = 22

# The brackets at column 17 open towards the set numbers; the tee meets the label.
BRACKET_COLUMN = 17
TOP, BOTTOM, BAR, TEE = 218, 192, 179, 180
BRACKETS = [(7, 16, 11), (17, 21, 19)]  # first row, last row, label row


def screen():
    rows = {r: [(32, GREY)] * 80 for r in range(FIRST_ROW, LAST_ROW + 1)}

    def put(row, column, codes):
        cells = rows[row]
        for i, code in enumerate(codes):
            cells[column - 1 + i] = (code, GREY)

    for row, column, text in TEXTS:
        put(row, column, [ord(c) for c in text] if isinstance(text, str) else text)
    for n, row in enumerate(SET_ROWS, start=1):
        put(row, NUMBER_COLUMN, [ord(c) for c in str(n)])
    for first, last, label in BRACKETS:
        for row in range(first, last + 1):
            code = TOP if row == first else BOTTOM if row == last else TEE if row == label else BAR
            put(row, BRACKET_COLUMN, [code])
    return [rows[r] for r in range(FIRST_ROW, LAST_ROW + 1)]


def main():
    stream = encode(screen())
    text = "\n".join([
        "// Made by tools/make_chart.py: the text of the character-set chart as a crunched",
        "// stream, drawn from row 2.",
        '#include "editor/charset_chart.h"',
        "",
        "namespace vx {",
        "namespace {",
        "",
        cpp_array("kChartArt", stream),
        "}  // namespace",
        "",
        "std::span<const std::uint8_t> charsetChartArt() { return kChartArt; }",
        "",
        "}  // namespace vx",
        "",
    ])
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "editor", "charset_chart_art.cpp"), "w") as f:
        f.write(text)
    print("chart: %d bytes" % len(stream))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Compares the editor's picture of each still corpus file with the one the `ansilove`
command draws: both rendered to PNG at 8-pixel cells, the top 23 rows compared pixel for
pixel (a shorter picture of ansilove's counts as black below its end).

    tools/ansilove_compare.py build/vexilon [CORPUS_DIR]

prints one line a file: its name, "equal" or "differs", and the first cell that differs.
Exits 2 when ansilove is not installed."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

CELL_WIDTH = 8
CELL_HEIGHT = 16
COMPARED_ROWS = 23
COLUMNS = 80
# The corpus kinds that are one still picture (animations and raw screens are not).
STILL_CATEGORIES = {"a-single-screen", "b-long", "c-sauce-edge", "d-cursor"}
REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def default_corpus():
    """The art corpus beside the repository, as the build looks for it; None if absent."""
    for candidate in (os.path.join(REPOSITORY, "..", "shared", "corpus"), "/work/shared/corpus"):
        if os.path.exists(os.path.join(candidate, "INDEX.tsv")):
            return os.path.normpath(candidate)
    return None


def png_top_rows(path, rows):
    """The first `rows` pixel rows of a PNG as RGB bytes, one bytes object a row."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    at = 8
    idat = []
    palette = None
    width = height = depth = kind = interlace = 0
    while at < len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if name == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif name == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif name == b"IDAT":
            idat.append(body)
        elif name == b"IEND":
            break
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[kind]
    if interlace or (depth != 8 and kind != 3):
        raise ValueError("%s: only non-interlaced PNGs of 8-bit samples or palettes are read" % path)
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)  # bytes a filter looks back
    wanted = min(rows, height)
    raw = zlib.decompressobj().decompress(b"".join(idat), wanted * (stride + 1))
    out = []
    previous = bytearray(stride)
    if kind == 3:
        # The colours of the pixels one byte of indexes holds, for every byte.
        per_byte = 8 // depth
        mask = (1 << depth) - 1
        palette += [b"\0\0\0"] * (256 - len(palette))
        colours = [b"".join(palette[(byte >> (8 - depth * (k + 1))) & mask] for k in range(per_byte))
                   for byte in range(256)]
    for y in range(wanted):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind_of_filter, line = line[0], bytearray(line[1:])
        for i in range(stride if kind_of_filter else 0):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind_of_filter == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind_of_filter == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xFF
        previous = line
        if kind == 3:
            out.append(b"".join(colours[byte] for byte in line)[:width * 3])
        elif kind == 2:
            out.append(bytes(line))
        elif kind == 6:
            out.append(b"".join(bytes(line[i:i + 3]) for i in range(0, stride, 4)))
        else:  # grey, grey with alpha
            out.append(b"".join(bytes((line[i],) * 3) for i in range(0, stride, channels)))
    return out


def first_different_cell(ours, theirs):
    """(column, row) of the first 8 x 16 cell that differs in the compared rows, or None."""
    black = bytes(COLUMNS * CELL_WIDTH * 3)
    for y in range(COMPARED_ROWS * CELL_HEIGHT):
        a = ours[y] if y < len(ours) else black
        b = theirs[y] if y < len(theirs) else black
        if a != b:
            x = next(i for i in range(min(len(a), len(b))) if a[i] != b[i]) if len(a) == len(b) else 0
            return (x // 3 // CELL_WIDTH + 1, y // CELL_HEIGHT + 1)
    return None


def still_files(corpus):
    with open(os.path.join(corpus, "INDEX.tsv"), encoding="utf-8") as f:
        lines = f.read().splitlines()[1:]
    return [line.split("\t")[0] for line in lines if line.split("\t")[6] in STILL_CATEGORIES]


def compare(vexilon, corpus, names):
    """{name: None when equal, else (column, row) of the first differing cell, or a why}."""
    results = {}
    rows = COMPARED_ROWS * CELL_HEIGHT
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            source = os.path.join(corpus, name)
            ours = os.path.join(work, "ours.png")
            theirs = os.path.join(work, "theirs.png")
            a = subprocess.run([vexilon, "--export", "png", source, ours, "--letter-spacing", str(CELL_WIDTH)], capture_output=True, timeout=120)
            b = subprocess.run(["ansilove", "-o", theirs, source], capture_output=True, timeout=120)
            if a.returncode != 0 or b.returncode != 0:
                results[name] = "not rendered: " + (a.stderr or b.stderr).decode(errors="replace").strip()
                continue
            results[name] = first_different_cell(png_top_rows(ours, rows), png_top_rows(theirs, rows))
    return results


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if shutil.which("ansilove") is None:
        print("ansilove is not installed", file=sys.stderr)
        sys.exit(2)
    corpus = sys.argv[2] if len(sys.argv) > 2 else default_corpus()
    if corpus is None:
        sys.exit("no corpus found; name its folder")
    results = compare(os.path.abspath(sys.argv[1]), corpus, still_files(corpus))
    for name, difference in results.items():
        if difference is None:
            print("%s\tequal" % name)
        elif isinstance(difference, str):
            print("%s\t%s" % (name, difference))
        else:
            print("%s\tdiffers\tcell %d,%d" % (name, difference[0], difference[1]))
    equal = sum(1 for d in results.values() if d is None)
    print("%d of %d equal" % (equal, len(results)))


if __name__ == "__main__":
    main()

#!/bin/sh
# Assembles formats/com_display.asm and prints the 176 bytes as the C++ table that
# formats/com_program.cpp embeds (kComStub). Paste the output over the old table;
# the COM program test fails while the two differ.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nasm -f bin -o "$work/stub.bin" "$here/formats/com_display.asm"
size=$(wc -c < "$work/stub.bin")
if [ "$size" -ne 176 ]; then
  echo "com_display.asm gives $size bytes, not 176" >&2
  exit 1
fi
od -An -v -tx1 -w12 "$work/stub.bin" | sed 's/ \([0-9a-f][0-9a-f]\)/0x\1, /g; s/, $/,/; s/^/    /'

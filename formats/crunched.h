// CrunchedImage: a compact byte stream for a rectangle of Cells. A few control codes
// set colours, end a row or repeat a character; every other byte is a character.
// The editor keeps its built-in screens in it, and writes it into source files so that
// other programs can carry small screens.
//
//   0-15    foreground code, through the colour map
//   16-23   background code, through the colour map
//   24      next row, at the column where the picture started
//   25 n    n + 1 spaces
//   26 n c  n + 1 copies of character c
//   27      blink on/off
//   28-255  one Cell of that character
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/cell.h"
#include "picture/crunched_decoder.h"

namespace vx {

// The stream for columns left..right of rows top..bottom (1-based, inclusive) of the
// picture. NUL and the solid space come out as spaces, and black spaces at the end of
// a row are left out: the picture is meant to be drawn over a blank screen.
std::vector<std::uint8_t> encodeCrunched(const Page& picture, int left, int top, int right, int bottom);

}  // namespace vx

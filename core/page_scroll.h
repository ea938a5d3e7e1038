// Scrolling and clearing a rectangle of a page, the way the video BIOS does it on
// display memory; a picture kept apart from the display is scrolled the same way.
#pragma once
#include "core/cell.h"

namespace vx {

// Scrolls the rectangle (1-based, inclusive, clamped to the page) up by lines, filling
// with blanks in the attribute; 0 lines (or as many as the rectangle is high) clears it.
// Blanks in the attribute over columns left..right of a row (nothing when left > right).
void fillPageRow(Page& page, int row, int left, int right, Attribute attribute);
void scrollPageUp(Page& page, int lines, Attribute attribute, int left, int top, int right, int bottom);

}  // namespace vx

// Laying a rectangle of cells from one image onto a page, wrapping around the page
// edges: what block copy and move stamp, and what the screen move rotates with.
#pragma once
#include "core/cell.h"

namespace vx {

// The width x height cells that start at (sourceColumn, sourceRow) of source, read
// row after row as 80-column rows, land at (column, row) of destination. A row that
// passes column 80 goes on at column 1 of the same row; a row past lastRow goes on at
// row 1. With under, only empty destination cells are replaced. A width or height
// below 1 lays nothing; source cells past the end of the image are not read.
struct PasteSource {
  const Page& image;
  int column = 1, row = 1;
};
void pasteBlock(const PasteSource& source, Page& destination, int column, int row, int width, int height,
                bool under, int lastRow);

}  // namespace vx

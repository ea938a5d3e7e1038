/*
 * Stamps a rectangle of cells onto a page, reading the source in linear order while wrapPlace
 * folds each destination place back onto the page.
 */
#include "editor/paste_block.h"

namespace vx {
namespace {

// 1-based place n wrapped into 1..count.
int wrapPlace(int n, int count) { return ((n - 1) % count + count) % count + 1; }

}  // namespace

void pasteBlock(const PasteSource& source, Page& destination, int column, int row, int width, int height,
                bool under, int lastRow) {
  if (width < 1 || height < 1 || lastRow < 1) return;
  const int firstCell = (source.row - 1) * kColumns + (source.column - 1);
  for (int j = 0; j < height; ++j) {
    const int y = wrapPlace(row + j, lastRow);
    for (int i = 0; i < width; ++i) {
      // From source column 79, row 1, i = 2 reads column 1 of row 2, while destination column 79
      // writes column 1 of the same row.
      const int at = firstCell + j * kColumns + i;
      if (at < 0 || at >= kColumns * kRows) continue;
      const Cell cell = cellAt(source.image, at % kColumns + 1, at / kColumns + 1);
      const int x = wrapPlace(column + i, kColumns);
      const Cell there = cellAt(destination, x, y);
      if (under && !isEmptyCell(cellCharacter(there), cellAttribute(there))) continue;
      setCellAt(destination, x, y, cell);
    }
  }
}

}  // namespace vx

/*
 * Composites a range of Pages cell by cell and keeps the result for the Pages behind the current
 * one. behindImage rebuilds that cached picture only when behindImageFor differs from currentPage;
 * rebuilding and mending both draw through composePages, then record the current Page as its
 * owner.
 */
#include "picture/layer_rule.h"

#include <algorithm>

namespace vx {
namespace {

Cell cellAtOffset(const Page& page, int at) {
  return makeCell(page[static_cast<std::size_t>(at)], page[static_cast<std::size_t>(at + 1)]);
}

// The rectangle of width Cells by height rows from the byte offset, cut to the Page:
// false when nothing of it is left.
bool clipToPage(int& offset, int& width, int& height) {
  // An odd offset would start on an attribute byte and swap the halves of every Cell.
  if (offset < 0 || offset >= kPageBytes || offset % 2 != 0) return false;
  // Offset 162 gives column 2, row 2, leaving at most 79 columns and 24 rows.
  const int column = offset % kRowBytes / 2 + 1, row = offset / kRowBytes + 1;
  width = std::min(width, kColumns - column + 1);
  height = std::min(height, kRows - row + 1);
  return width > 0 && height > 0;
}

void noteBehindImageMade(PageStore& store) { store.behindImageFor = store.currentPage; }

}  // namespace

int shownPage(const PageStore& store, int front, int back, int offset, SeeThrough kind) {
  return shownLayer(front, back, [&](int n) { return cellAtOffset(pageImage(store, n), offset); }, kind);
}

void composePages(const PageStore& store, Page& target, int front, int back, int offset, int width,
                  int height, Cell eraseCell) {
  if (!clipToPage(offset, width, height)) return;
  front = std::max(front, 1);
  back = std::min(back, store.pageCount);
  for (int row = 0; row < height; ++row) {
    for (int at = offset + row * kRowBytes, end = at + width * 2; at < end; at += 2) {
      // With the last Page current, front is pageCount + 1, so no Page is read.
      const Cell cell = front > back ? eraseCell : cellAtOffset(pageImage(store, shownPage(store, front, back, at)), at);
      target[static_cast<std::size_t>(at)] = cellCharacter(cell);
      target[static_cast<std::size_t>(at + 1)] = cellAttribute(cell);
    }
  }
}

bool behindImageCurrent(const PageStore& store) { return store.behindImageFor == store.currentPage; }

void rebuildBehindImage(PageStore& store, const Colours& colours) {
  composePages(store, store.behindImage, store.currentPage + 1, store.pageCount, 0, kColumns, kRows, eraseCell(colours));
  noteBehindImageMade(store);
}

const Page& behindImage(PageStore& store, const Colours& colours) {
  if (!behindImageCurrent(store)) rebuildBehindImage(store, colours);
  return store.behindImage;
}

// The write itself has already marked the image stale, hence the earlier answer in wasCurrent. An
// image stale before that stays so, since one mended Cell would not correct the others.
void mendBehindImage(PageStore& store, const Colours& colours, int offset, bool wasCurrent) {
  if (!wasCurrent) return;
  composePages(store, store.behindImage, store.currentPage + 1, store.pageCount, offset, 1, 1, eraseCell(colours));
  noteBehindImageMade(store);
}

}  // namespace vx

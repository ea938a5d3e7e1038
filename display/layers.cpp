#include "display/layers.h"

#include <algorithm>
#include <array>
#include <span>

namespace vx {

namespace {

// The eighth Page is the one a full stack keeps for working undisturbed: it always
// shows alone, whatever layersShown says.
constexpr int kAlwaysAlonePage = kMaxPages;

bool emptyAt(const Page& page, int at) { return letsThrough(makeCell(page[at], page[at + 1])); }

void copyCell(const Page& from, std::uint8_t* to, int at) {
  to[0] = from[at];
  to[1] = from[at + 1];
}

// A rectangle of Cells cut to the Page: first Cell at offset, width Cells, height rows.
struct Span2D {
  int offset = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

Span2D clipToPage(int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 1);
  y1 = std::max(y1, 1);
  x2 = std::min(x2, kColumns);
  y2 = std::min(y2, kRows);
  return {cellOffset(x1, y1), x2 - x1 + 1, y2 - y1 + 1};
}

bool layered(const PageStore& store) { return store.layersShown && store.currentPage != kAlwaysAlonePage; }

}  // namespace

void refreshRegion(PageStore& store, const Colours& colours, Video video, int x1, int y1, int x2, int y2) {
  const Span2D r = clipToPage(x1, y1, x2, y2);
  if (r.empty()) return;
  const Page& page = currentPageImage(store);
  const bool overBehind = layered(store);
  // Without layers the pages behind are never looked at, nor composed.
  const Page& behind = overBehind ? behindImage(store, colours) : page;
  // Whole rows go to the display as one run each: a run per Cell would be far slower
  // when every store waits for a retrace.
  std::array<std::uint8_t, kRowBytes> run;
  for (int row = 0; row < r.height; ++row) {
    const int start = r.offset + row * kRowBytes;
    const std::span<std::uint8_t> cells(run.data(), r.width * 2);
    for (int i = 0; i < r.width; ++i) {
      const int at = start + i * 2;
      copyCell(overBehind && emptyAt(page, at) ? behind : page, cells.data() + i * 2, at);
    }
    copyToDisplay(video, cells, start);
  }
}

void refreshScreen(PageStore& store, const Colours& colours, const EditArea& area, Video video) {
  refreshRegion(store, colours, video, 1, 1, kColumns, editRows(area));
}

void refreshCell(PageStore& store, const Colours& colours, const EditArea& area, Video video, int x, int y) {
  if (x < 1 || x > kColumns || y < 1 || y > editRows(area) || y > kRows) return;
  const Page& page = currentPageImage(store);
  const int at = cellOffset(x, y);
  // The same rule as a whole redraw, so that a Cell looks the same however it was drawn.
  const Page& source = layered(store) && emptyAt(page, at) ? behindImage(store, colours) : page;
  showCell(video, makeCell(source[at], source[at + 1]), at);
}

Page shownPicture(PageStore& store, const Colours& colours) {
  const Page& page = currentPageImage(store);
  Page picture = page;
  if (!layered(store)) return picture;
  const Page& behind = behindImage(store, colours);
  for (int at = 0; at < kPageBytes; at += 2)
    if (emptyAt(page, at)) copyCell(behind, picture.data() + at, at);
  return picture;
}

}  // namespace vx

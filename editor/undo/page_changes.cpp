/*
 * Finds the cells that differ between two sets of pages and writes either side of them back;
 * collecting packs page and index into one number per cell, and applying splits it again.
 */
#include "editor/undo/page_changes.h"

#include <cstring>

namespace vx {
namespace {

constexpr int kCellsPerPage = kPageBytes / 2;

Cell cellAtIndex(const Page& page, int index) {
  const auto at = static_cast<std::size_t>(index) * 2;
  return makeCell(page[at], page[at + 1]);
}

void setCellAtIndex(Page& page, int index, Cell cell) {
  const auto at = static_cast<std::size_t>(index) * 2;
  page[at] = cellCharacter(cell);
  page[at + 1] = cellAttribute(cell);
}

}  // namespace

void collectPageChanges(const std::vector<Page>& then, const std::vector<Page>& now, std::vector<CellChange>& out) {
  for (std::size_t n = 0; n < then.size() && n < now.size(); ++n) {
    const Page& a = then[n];
    const Page& b = now[n];
    if (std::memcmp(a.data(), b.data(), kPageBytes) == 0) continue;
    for (int i = 0; i < kCellsPerPage; ++i) {
      const Cell before = cellAtIndex(a, i), after = cellAtIndex(b, i);
      // With 2000 cells a page, cell 5 of the third page is stored as 2 * 2000 + 5 = 4005; the 16
      // bits of at have room for 32 whole pages.
      if (before != after)
        out.push_back({static_cast<std::uint16_t>(static_cast<int>(n) * kCellsPerPage + i), before, after});
    }
  }
}

void applyPageChanges(const std::vector<CellChange>& changes, Direction direction, std::vector<Page>& pages) {
  for (const CellChange& c : changes) {
    const auto page = static_cast<std::size_t>(changePage(c) - 1);
    if (page >= pages.size()) continue;
    setCellAtIndex(pages[page], c.at % kCellsPerPage, direction == Direction::Back ? c.before : c.after);
  }
}

// 4005 / 2000 + 1 gives page 3, the reverse of the packing in collectPageChanges.
int changePage(const CellChange& change) { return change.at / kCellsPerPage + 1; }

}  // namespace vx

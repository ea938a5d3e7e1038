// The cells one step changed on the pages: where, what they were and what they became.
// A typed character costs one entry, a full page two thousand.
#pragma once
#include <cstdint>
#include <vector>

#include "core/cell.h"

namespace vx {

struct CellChange {
  std::uint16_t at = 0;  // (page - 1) * 2000 + the cell's index on its page
  Cell before = 0;
  Cell after = 0;
};

// Appends the cells where now differs from then, page by page in order. Pages equal
// as a whole are passed over at the speed of a block compare.
void collectPageChanges(const std::vector<Page>& then, const std::vector<Page>& now, std::vector<CellChange>& out);

// Writes each change's before (undo) or after (redo) value into the pages.
enum class Direction { Back, Forward };
void applyPageChanges(const std::vector<CellChange>& changes, Direction direction, std::vector<Page>& pages);

// The page (1-based) a change lies on.
int changePage(const CellChange& change);

}  // namespace vx

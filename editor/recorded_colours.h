// Changing cells in Animator mode (their colours, or a character) without new records:
// the change goes into the cell and into the record that last made it, so that a replay
// still gives the page. Cells no record changed stay as they are.
#pragma once
#include <array>

#include "picture/animation_record.h"
#include "core/cell.h"
#include "editor/page_edit.h"

namespace vx {

// Per cell of a page (row-major, 2000 entries): the number of the latest record before
// the limit that changed it (movement records change nothing and do not count), 0 for
// none. One walk over the records instead of one search per cell.
using LatestChanges = std::array<int, kColumns * kRows>;
LatestChanges latestChanges(const AnimationBuffer& b, int page);
inline int latestChangeAt(const LatestChanges& latest, int column, int row) {
  return latest[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
}

// The cell at (column, row) of the current Page and record n (its latest change) take
// attribute. A cell whose new value would read as a movement record (character 0 on
// attribute 0) cannot be recorded and is left unchanged; false then.
bool recolourRecordedCell(const PageEdit& edit, int n, int column, int row, Attribute attribute);
// The same with a whole new cell (Change Character).
bool rewriteRecordedCell(const PageEdit& edit, int n, int column, int row, Cell cell);

}  // namespace vx

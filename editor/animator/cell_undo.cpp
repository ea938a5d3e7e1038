/*
 * Takes back the newest change of a cell and works out what the cell looks like without it.
 * undoLastChange finds and deletes the record, then rebuildCell scans the records left up to the
 * limit and writes one cell per page through applyRecords. A command's place instead leaves a
 * request that replayIfPending carries out.
 */
#include "editor/animator/cell_undo.h"

#include <array>

#include "picture/animation_buffer.h"
#include "display/console.h"
#include "editor/editor.h"
#include "editor/page_edit.h"

namespace vx {

void rebuildCell(Editor& e, std::uint16_t where) {
  AnimationBuffer& b = e.animation;
  if (isCommandWhere(where)) {
    b.replayPending = true;
    return;
  }
  const PageStore& store = e.pages;
  // Undone places come back as a space in the pen's foreground on black, whatever the
  // clear colour, as a replay from blank pages would draw them.
  std::array<std::uint16_t, kMaxPages> value;
  value.fill(makeCell(' ', composeAttribute(e.colours.currentForeground, 0)));
  const std::uint16_t place = wherePlace(where);
  // Records are read in rising order, so a later change overwrites an earlier one: with A and then
  // B on page 2, value[1] ends as B.
  for (int n = 1; n <= b.limit; ++n) {
    const AnimationRecord& r = b.record(n);
    if (isCellRecord(r) && r.what != 0 && wherePlace(r.where) == place)
      value[static_cast<std::size_t>(wherePage(r.where) - 1)] = r.what;
  }
  std::array<AnimationRecord, kMaxPages> cells;
  for (int page = 1; page <= store.pageCount; ++page) {
    const std::uint16_t placeOnPage = static_cast<std::uint16_t>(place | (page - 1));
    cells[static_cast<std::size_t>(page - 1)] = {placeOnPage, value[static_cast<std::size_t>(page - 1)]};
  }
  applyRecords(pageEdit(e), std::span(cells.data(), static_cast<std::size_t>(store.pageCount)));
}

void undoLastChange(Editor& e, int column, int row, int page) {
  const int n = findLastAt(e.animation, column, row, page);
  if (n == 0) {
    beep(e.platform);
    return;
  }
  // Read before the deletion, after which n no longer names this record.
  const std::uint16_t where = e.animation.record(n).where;
  deleteRecord(e.animation, n);
  rebuildCell(e, where);
  markRowChanged(e.pages);
}

}  // namespace vx

#include "editor/animator/cell_undo.h"

#include <array>

#include "picture/animation_buffer.h"
#include "display/console.h"
#include "display/layers.h"
#include "editor/editor.h"

namespace vx {

void rebuildCell(Editor& e, std::uint16_t where) {
  AnimationBuffer& b = e.animation;
  if (isCommandWhere(where)) {
    b.replayPending = true;
    return;
  }
  PageStore& store = e.pages;
  // Undone places come back as a space in the pen's foreground on black, whatever the
  // clear colour, as a replay from blank pages would draw them.
  std::array<std::uint16_t, kMaxPages> value;
  value.fill(makeCell(' ', composeAttribute(e.colours.currentForeground, 0)));
  const std::uint16_t place = wherePlace(where);
  for (int n = 1; n <= b.limit; ++n) {
    const AnimationRecord& r = b.record(n);
    if (isCellRecord(r) && r.what != 0 && wherePlace(r.where) == place)
      value[static_cast<std::size_t>(wherePage(r.where) - 1)] = r.what;
  }
  const int column = whereColumn(where), row = whereRow(where), at = cellOffset(column, row);
  for (int page = 1; page <= store.pageCount; ++page) {
    const std::uint16_t cell = value[static_cast<std::size_t>(page - 1)];
    Page& image = pageImage(store, page);
    image[at] = static_cast<std::uint8_t>(cell & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(cell >> 8);
  }
  showPlace(e, column, row);
}

void showPlace(Editor& e, int column, int row) {
  PageStore& store = e.pages;
  // The behind image holds this place of the pages behind the current one; the rest of
  // it is still right.
  if (store.behindImageFor == store.currentPage)
    composePages(store, store.behindImage, store.currentPage + 1, store.pageCount, cellOffset(column, row), 1, 1,
                 eraseCell(e.colours));
  refreshCell(store, e.colours, e.area, e.ui.video, column, row);
}

void undoLastChange(Editor& e, int column, int row, int page) {
  const int n = findLastAt(e.animation, column, row, page);
  if (n == 0) {
    beep(e.platform);
    return;
  }
  const std::uint16_t where = e.animation.record(n).where;
  deleteRecord(e.animation, n);
  rebuildCell(e, where);
  markRowChanged(e.pages);
}

}  // namespace vx

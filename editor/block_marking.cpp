/*
 * Lets the user mark a rectangle on the current page with keys or mouse, then hands it to the
 * block options. After the undo point is taken, an outer loop asks for a corner and an inner one
 * redraws the highlight and follows the cursor until a deciding key. That key becomes the first
 * corner, the finished block or an abort. The highlight is drawn on a scratch copy, so marking
 * leaves the page itself unchanged.
 */
#include "editor/block_marking.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/bios.h"
#include "display/layers.h"
#include "display/mouse_input.h"
#include "editor/animator/undo_point.h"
#include "editor/block_options.h"
#include "editor/edit_loop.h"
#include "editor/editor.h"
#include "editor/status_line.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"

namespace vx {
namespace {

struct Corner {
  bool set = false;
  int column = 1, row = 1;
};

void showMarkingPrompt(Editor& e, bool mouseMode, const Corner& first) {
  if (mouseMode) {
    if (!e.area.fullScreenEditing)
      showMessageLine(e.ui, "Position mouse to Lower-Right corner of block and release button");
    return;
  }
  const std::string corner = first.set ? "Lower-Right" : "Upper-Left";
  showMessageLine(e.ui, "Use [~L~]ast block or move to " + corner + " corner and press [~SPACE~]. [~ESC~] Aborts");
}

// The current page with the rectangle from the first corner to the cursor highlighted.
void showMarking(Editor& e, const Corner& first) {
  Page scratch = currentPageImage(e.pages);
  const int x = e.area.cursorColumn, y = e.area.cursorRow;
  // Both corners belong to the block, hence the + 1: a first corner at column 10 and the cursor at
  // 14 highlight 5 columns.
  if (first.set && first.column <= x && first.row <= y)
    swapColours(scratch.data() + cellOffset(first.column, first.row), x - first.column + 1, y - first.row + 1);
  showRows(e.ui.video, scratch, editableBytes(e.area));
  showPosition(e, x, y);
  biosSetCursor(e.platform.display, x, y);
}

// Tracks the cursor (keys and mouse) until Esc, Space or L; returns that key.
std::uint8_t track(Editor& e, bool& mouseMode, const Corner& first) {
  for (;;) {
    showMarking(e, first);
    MouseInput& m = e.ui.mouse;
    const std::uint16_t buttonsBefore = m.buttons;
    if (waitMouseOrKey(m, e.platform, e.ui.keys.keyAvailable)) {
      // A change of buttons, unlike mere movement, counts as Space at the cursor tracked so far. A
      // press can thus set the first corner and the release after it the second.
      if (m.buttons != buttonsBefore) {
        mouseMode = true;
        return ' ';
      }
      e.area.cursorColumn = m.column;
      e.area.cursorRow = std::min(m.row, editRows(e.area));
      continue;
    }
    const Key typed = e.ui.keys.readKey();
    if (typed.isExtended()) {
      if (typed.scan == scan::AltB) return kEsc;  // Alt-B again leaves
      if (!moveByKey(e, typed.scan)) beep(e.platform);
      moveCursor(e, e.area.cursorColumn, e.area.cursorRow);
      continue;
    }
    const auto key = static_cast<std::uint8_t>(std::toupper(typed.code));
    if (key == kTab) {
      e.area.cursorColumn = nextTabStop(e);
    } else if (key == kEsc || key == ' ' || key == 'L') {
      return key;
    } else if (key != 0) {
      beep(e.platform);
    }
    moveCursor(e, e.area.cursorColumn, e.area.cursorRow);
  }
}

}  // namespace

void markBlock(Editor& e, bool mouseMode) {
  e.keys.helpContext = help::BlockMarking;
  e.loop.savedCursorColumn = e.area.cursorColumn;
  e.loop.savedCursorRow = e.area.cursorRow;
  // The recording's undo point goes with the pages': an abandoned block operation puts
  // both back.
  takeUndoPoint(e);
  e.ui.statusDirty = true;
  Corner first;
  // With the mouse the press has already fixed the first corner, so the next button change
  // completes the block.
  if (mouseMode) first = Corner{true, e.ui.mouse.pressSnapshot.column, e.ui.mouse.pressSnapshot.row};
  for (;;) {
    showMarkingPrompt(e, mouseMode, first);
    std::uint8_t key = track(e, mouseMode, first);
    if (key == 'L') {
      // L reuses the rectangle marked last. The cursor must move to its lower-right corner because
      // the block is built from the cursor below, and turning the key into Space lets the code
      // fall through to that point.
      const MarkedBlock& b = e.loop.markedBlock;
      first = Corner{true, b.left, b.top};
      moveCursor(e, b.right, b.bottom);
      showMarking(e, first);
      key = ' ';
    }
    if (key == kEsc) {
      refreshScreen(e.pages, e.colours, e.area, e.ui.video);
      return;
    }
    // The first Space only sets the starting corner and goes round again; the second one gets past
    // this test.
    if (!first.set) {
      first = Corner{true, e.area.cursorColumn, e.area.cursorRow};
      continue;
    }
    e.loop.markedBlock = MarkedBlock{first.column, first.row, e.area.cursorColumn, e.area.cursorRow};
    if (blockOptions(e)) markRowChanged(e.pages);
    return;
  }
}

}  // namespace vx

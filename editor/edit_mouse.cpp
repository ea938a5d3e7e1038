/*
 * Turns mouse movement into cursor movement and button changes into editing actions. The edit loop
 * polls while it waits for a key, and when editScreenPoll returns true it calls
 * handleEditMouseEvent to look at the buttons. In the editing context the cursor walks to the
 * mouse, so drawing, row commits and recorded positions come out as they do for arrow keys; in
 * other contexts it jumps.
 */
#include "editor/edit_mouse.h"

#include "display/mouse_input.h"
#include "editor/animator/recording_step.h"
#include "editor/animator/undo_point.h"
#include "editor/animator/usage_display.h"
#include "editor/block_marking.h"
#include "editor/commands.h"
#include "editor/edit_loop.h"
#include "editor/editor.h"
#include "editor/editor_menus.h"
#include "editor/status_line.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"

namespace vx {
namespace {

// One arrow step towards the mouse, as if the arrow key had been pressed; in draw mode
// it draws as the arrow would.
void stepTowardsMouse(Editor& e) {
  const MouseInput& m = e.ui.mouse;
  EditArea& a = e.area;
  struct Step { std::uint8_t key; int dx, dy; Move move; };
  // Columns are settled before rows: from (10, 5) to (12, 6) the steps are Right, Right, Down.
  // Equal positions would also fall through to Down, so call this only while they differ.
  const Step step = m.column < a.cursorColumn ? Step{scan::Left, -1, 0, Move::Left}
                    : m.column > a.cursorColumn ? Step{scan::Right, 1, 0, Move::Right}
                    : m.row < a.cursorRow      ? Step{scan::Up, 0, -1, Move::Up}
                                               : Step{scan::Down, 0, 1, Move::Down};
  DrawCanvas canvas = drawCanvas(e);
  if (e.draw.drawMode) drawLeave(e.draw, canvas, e.loop.lastMove, step.key);
  // Must come before the cursor moves, while cursorRow still names the row being left.
  if (step.dy != 0) commitRowAndRecording(e, a.cursorRow);
  a.cursorColumn += step.dx;
  a.cursorRow += step.dy;
  e.loop.lastMove = step.move;
  // Each cell stepped over is a cursor position of its own, as an arrow key's is.
  recordCursorPosition(e);
  if (e.draw.drawMode) drawArrive(e.draw, canvas, e.loop.lastMove);
  e.ui.mouse.cursorColumn = a.cursorColumn;
  e.ui.mouse.cursorRow = a.cursorRow;
}

}  // namespace

bool editScreenPoll(Editor& e) {
  MouseInput& m = e.ui.mouse;
  if (!m.present) {
    moveCursor(e, e.area.cursorColumn, e.area.cursorRow);
    return false;
  }
  m.editRows = editRows(e.area);
  pollMouse(m, e.platform);
  // Comparing with the last poll reports a press and a release once each, and a button held down
  // not again.
  if (m.buttons != e.loop.pollButtons) {
    e.loop.pollButtons = m.buttons;
    return true;
  }
  if (!help::mouseMovesCursor(e.keys.helpContext) || (m.column == e.area.cursorColumn && m.row == e.area.cursorRow))
    return false;
  if (e.keys.helpContext == help::Editing) {
    while (m.column != e.area.cursorColumn || m.row != e.area.cursorRow) stepTowardsMouse(e);
    showUsage(e);
  } else {
    if (m.row != e.area.cursorRow) commitRowAndRecording(e, e.area.cursorRow);
    e.area.cursorColumn = m.column;
    e.area.cursorRow = m.row;
    e.ui.mouse.cursorColumn = m.column;
    e.ui.mouse.cursorRow = m.row;
  }
  return true;
}

void handleEditMouseEvent(Editor& e) {
  MouseInput& m = e.ui.mouse;
  // Marking starts on the press, whereas the other two buttons act on release.
  if (m.buttons & kMouseButton1) {
    clearMessageLine(e.ui);
    markBlock(e, true);
    statusStep(e);
    discardReleases(m, e.platform);
    return;
  }
  if (buttonReleased(m, e.platform, 3)) {
    toggleDrawMode(e.draw, e.loop.lastMove, e.ui.statusDirty);
    statusStep(e);
  } else if (buttonReleased(m, e.platform, 2)) {
    openMenuBar(e, false);
  }
}

}  // namespace vx

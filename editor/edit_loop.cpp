#include "editor/edit_loop.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "core/bios.h"
#include "display/layers.h"
#include "display/mouse_input.h"
#include "editor/animator/undo_point.h"
#include "editor/animator/usage_display.h"
#include "editor/character_sets.h"
#include "editor/colour_keys.h"
#include "editor/commands.h"
#include "editor/editor_menus.h"
#include "editor/edit_mouse.h"
#include "editor/editor.h"
#include "editor/line_sets.h"
#include "editor/page_edit.h"
#include "editor/status_line.h"
#include "editor/tab_setup.h"
#include "editor/undo/history.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"

namespace vx {

const char kFailureMessage[] = "Vexilon Operation Failure.  Please notify Quarnel.  Thank you.";

namespace {

// Solid spaces flicker about four times a second; the wait sleeps in between.
constexpr int kFlickerMs = 250;

const Page& displayed(const Editor& e) { return e.platform.display.memory; }

std::uint8_t displayedChar(const Editor& e, int column, int row) { return cellCharacter(cellAt(displayed(e), column, row)); }

void setCursorShape(Editor& e) {
  if (e.loop.insertMode) cursorHalfBlock(e.platform.display, e.ui.startupCursorShape);
  else cursorNormal(e.platform.display, e.ui.startupCursorShape);
}

// Nearest tab stop left of the cursor, or column 80 when there is none.
int tabStopLeft(const Editor& e) {
  for (int x = e.area.cursorColumn - 1; x >= 1; --x)
    if (static_cast<std::uint8_t>(e.loop.ruler[static_cast<std::size_t>(x - 1)]) == kTabStop) return x;
  return kColumns;
}

int ctrlHomeColumn(const Editor& e) {
  for (int x = 1; x <= kColumns; ++x)
    if (displayedChar(e, x, e.area.cursorRow) != ' ') return x;
  return 1;
}

int ctrlEndColumn(const Editor& e) {
  for (int x = kColumns; x >= 1; --x)
    if (displayedChar(e, x, e.area.cursorRow) != ' ') return std::min(x + 1, kColumns);
  return kColumns;
}

bool commitsRow(std::uint8_t scanCode) {
  switch (scanCode) {
    case scan::Up: case scan::Down: case scan::PgUp: case scan::PgDn:
    case scan::CtrlPgUp: case scan::CtrlPgDn: case scan::AltE:
      return true;
    default:
      return false;
  }
}

bool isArrow(std::uint8_t s) { return s == scan::Left || s == scan::Right || s == scan::Up || s == scan::Down; }

// The plain keys that act instead of typing their glyph.
constexpr std::uint8_t kCommandCharacters[] = {0, kBackspace, kTab, kEnter, kCtrlY, kCtrlZ, kEsc};

bool isCommandCharacter(std::uint8_t c) {
  return std::find(std::begin(kCommandCharacters), std::end(kCommandCharacters), c) != std::end(kCommandCharacters);
}

// A character typed from the keyboard or a character set: the history keeps a run of
// them on one row together.
void typeKey(Editor& e, std::uint8_t c) {
  beforeTyping(e);
  typeCharacter(e, c);
}

void handleCharacter(Editor& e, std::uint8_t c) {
  if (!isCommandCharacter(c)) {
    typeKey(e, c);
    return;
  }
  beforeCommand(e);
  switch (c) {
    case kBackspace:
      if (e.area.cursorColumn > 1) {
        --e.area.cursorColumn;
        deleteCharacter(e);
      }
      return;
    case kTab:
      e.area.cursorColumn = nextTabStop(e);
      e.loop.lastMove = Move::None;
      return;
    case kEnter:
      commitRowAndRecording(e, e.area.cursorRow);
      e.area.cursorColumn = 1;
      if (e.area.cursorRow < editRows(e.area)) ++e.area.cursorRow;
      return;
    case kCtrlZ:
      if (!undoStep(e)) beep(e.platform);
      return;
    case kCtrlY:
      if (!redoStep(e)) beep(e.platform);
      return;
    case kEsc:
      openMenuBar(e, true);
      return;
    default:
      return;
  }
}

bool isFunctionKey(std::uint8_t s) { return s >= scan::F1 && s < scan::F1 + 10; }

void handleExtended(Editor& e, std::uint8_t scanCode) {
  e.loop.lastKeyWasArrow = isArrow(scanCode);
  // F1-F10 type the active set's characters, whatever their codes (set 8 holds 25).
  if (isFunctionKey(scanCode)) {
    typeKey(e, characterSet(e.loop.activeCharacterSet)[static_cast<std::size_t>(scanCode - scan::F1)]);
    return;
  }
  beforeCommand(e);
  if (e.draw.drawMode && e.loop.lastKeyWasArrow) {
    DrawCanvas canvas = drawCanvas(e);
    drawLeave(e.draw, canvas, e.loop.lastMove, scanCode);
  }
  if (commitsRow(scanCode)) commitRowAndRecording(e, e.area.cursorRow);
  if (moveByKey(e, scanCode)) return;
  runCommand(e, scanCode);
}

// The top of a pass up to the cell under the cursor noted for the flicker.
void topOfPass(Editor& e) {
  e.ui.message.forceMessageLine = false;
  e.ui.message.choiceText.clear();
  e.keys.helpContext = help::Editing;
  e.draw.drawSet = drawSetFor(e.loop.activeCharacterSet);
  statusStep(e);
  setTextColours(e.platform.display, e.colours.currentForeground, e.colours.currentBackground);
  // The status step may have wrapped the cursor; the mouse stands on it again.
  moveCursor(e, e.area.cursorColumn, e.area.cursorRow);
  biosSetCursor(e.platform.display, e.area.cursorColumn, e.area.cursorRow);
  setCursorShape(e);
  if (e.draw.drawMode && e.loop.lastKeyWasArrow) {
    DrawCanvas canvas = drawCanvas(e);
    drawArrive(e.draw, canvas, e.loop.lastMove);
  }
}

// Waits for a key, flickering a solid space under the cursor and handling mouse events.
void waitForKey(Editor& e) {
  for (;;) {
    discardReleases(e.ui.mouse, e.platform);
    const int offset = cellOffset(e.area.cursorColumn, e.area.cursorRow);
    const std::uint8_t savedAttribute = displayed(e)[static_cast<std::size_t>(offset + 1)];
    bool mouseEvent = false;
    for (;;) {
      const std::uint8_t c = displayed(e)[static_cast<std::size_t>(offset)];
      if (c == 0 || c == kSolidSpace) {
        const std::uint8_t a = displayed(e)[static_cast<std::size_t>(offset + 1)];
        showCell(e.ui.video, makeCell(c, static_cast<Attribute>(a + 0x20)), offset);
      }
      if (editScreenPoll(e)) {
        showCell(e.ui.video, makeCell(displayed(e)[static_cast<std::size_t>(offset)], savedAttribute), offset);
        beforeCommand(e);
        handleEditMouseEvent(e);
        afterCommand(e);
        mouseEvent = true;
        break;
      }
      if (keyAvailable(e.keys, e.platform)) {
        showCell(e.ui.video, makeCell(displayed(e)[static_cast<std::size_t>(offset)], savedAttribute), offset);
        return;
      }
      e.platform.waitInput(kFlickerMs);
    }
    if (mouseEvent) {
      e.keys.helpContext = help::Editing;
      showPosition(e, e.area.cursorColumn, e.area.cursorRow);
      biosSetCursor(e.platform.display, e.area.cursorColumn, e.area.cursorRow);
      setCursorShape(e);
    }
  }
}

void readAndHandleKey(Editor& e) {
  discardReleases(e.ui.mouse, e.platform);
  if (!e.ui.message.pendingMessage.empty()) {
    e.ui.message.pendingMessage.clear();
    clearMessageLine(e.ui);
    closePopup(e.ui);
    // Clearing the line took the counters with it.
    showUsage(e);
  }
  const Key key = readKey(e.keys, e.platform);
  if (key.isExtended()) {
    handleExtended(e, key.scan);
    return;
  }
  // No key (a mouse event, or the Alt-= the macro learner took) is handled as character 0.
  const std::uint8_t code = key.code == ' ' && e.platform.shiftDown() ? kSolidSpace : key.code;
  handleCharacter(e, code);
}

}  // namespace

bool moveByKey(Editor& e, std::uint8_t scanCode) {
  EditArea& a = e.area;
  // Only an arrow that moves the cursor one cell leaves a direction: after a jump or an
  // arrow the edge refuses, draw mode starts afresh in the next cell entered.
  Move moved = Move::None;
  switch (scanCode) {
    case scan::Left:
      if (a.cursorColumn > 1) { --a.cursorColumn; moved = Move::Left; }
      break;
    case scan::Right:
      if (a.cursorColumn < kColumns) { ++a.cursorColumn; moved = Move::Right; }
      break;
    case scan::Up:
      if (a.cursorRow > 1) { --a.cursorRow; moved = Move::Up; }
      break;
    case scan::Down:
      if (a.cursorRow < editRows(a)) { ++a.cursorRow; moved = Move::Down; }
      break;
    case scan::Home: a.cursorColumn = 1; break;
    case scan::End: a.cursorColumn = kColumns; break;
    case scan::PgUp: a.cursorRow = 1; break;
    case scan::PgDn: a.cursorRow = editRows(a); break;
    case scan::CtrlPgUp: a.cursorColumn = 1; a.cursorRow = 1; break;
    case scan::CtrlPgDn: a.cursorColumn = kColumns; a.cursorRow = editRows(a); break;
    case scan::CtrlHome: a.cursorColumn = ctrlHomeColumn(e); break;
    case scan::CtrlEnd: a.cursorColumn = ctrlEndColumn(e); break;
    case scan::ShiftTab: a.cursorColumn = tabStopLeft(e); break;
    default:
      // The colour keys move nothing, so the line being drawn goes on after them.
      if (!isColourKey(scanCode)) return false;
      colourKey(e, scanCode);
      return true;
  }
  e.loop.lastMove = moved;
  moveCursor(e, a.cursorColumn, a.cursorRow);
  return true;
}

int nextTabStop(const Editor& e) {
  int x = e.area.cursorColumn + 1;
  while (x <= kColumns && static_cast<std::uint8_t>(e.loop.ruler[static_cast<std::size_t>(x - 1)]) != kTabStop) ++x;
  return x <= kColumns ? x : 1;
}

DrawCanvas drawCanvas(Editor& e) {
  DrawCanvas canvas{pageEdit(e), {}};
  if (e.animation.animationMode) {
    // The counters moved the cursor away to the message line; it goes back on the cell.
    canvas.recordPlacedCell = [&e](int column, int row) {
      showUsage(e);
      biosSetCursor(e.platform.display, column, row);
      setCursorShape(e);
    };
  }
  return canvas;
}

void moveCursor(Editor& e, int column, int row) {
  e.area.cursorColumn = column;
  e.area.cursorRow = row;
  e.ui.mouse.editRows = editRows(e.area);
  setMousePosition(e.ui.mouse, e.platform, column, row);
}

void typeCharacter(Editor& e, std::uint8_t c) {
  if (e.animation.animationMode && e.animation.used >= e.animation.capacity) {
    doubleBeep(e.platform);
    return;
  }
  e.loop.lastMove = Move::None;
  const PageEdit edit = pageEdit(e);
  const int x = e.area.cursorColumn, y = e.area.cursorRow;
  // Column 79 and 80 are overwritten: there is nothing to their right worth keeping.
  if (e.loop.insertMode && x < kColumns - 1) shiftRowRight(edit, x, y);
  putCell(edit, x, y, makeCell(c, composeAttribute(e.colours.currentForeground, e.colours.currentBackground)));
  ++e.area.cursorColumn;
}

void editPass(Editor& e) {
  topOfPass(e);
  // The last key's step ends here, with the cursor wrap and the replay it asked for.
  afterCommand(e);
  waitForKey(e);
  readAndHandleKey(e);
  moveCursor(e, e.area.cursorColumn, e.area.cursorRow);
}

void runEditLoop(Editor& e) {
  e.startup.restartPoint = true;
  if (!e.history.started) startHistory(e);
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  while (!e.loop.quitRequested) {
    try {
      editPass(e);
    } catch (const std::exception&) {
      // The safety net: back to the top of the loop with the pages as the failed
      // command left them.
      e.ui.message.pendingMessage = kFailureMessage;
      e.ui.message.popupShown = false;
      e.ui.message.twoLine = false;
      e.ui.message.forceMessageLine = false;
      consoleSetWindow(e.platform.display, 1, 1, kColumns, kRows);
      e.pages.behindImageFor = kBehindImageStale;
      e.ui.statusDirty = true;
      refreshScreen(e.pages, e.colours, e.area, e.ui.video);
    }
  }
}

}  // namespace vx

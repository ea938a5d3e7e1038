#include "editor/global_options.h"

#include <string>

#include "core/text_screen.h"
#include "display/layers.h"
#include "editor/animator/undo_point.h"
#include "editor/edit_loop.h"
#include "editor/editor.h"
#include "editor/fill_options.h"
#include "editor/page_edit.h"
#include "editor/paste_block.h"
#include "editor/text_operations.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

constexpr std::uint16_t kLeftButton = 1;
constexpr CellRect kWholePage{1, 1, kColumns, kRows};

// C: true when a page was chosen.
bool copyScreen(Editor& e) {
  takeUndoPoint(e);
  e.keys.helpContext = help::GlobalCopyPage;
  const std::string prompt = "Global Copy Screen into Page? (1-" + std::to_string(e.pages.pageCount) + ", Esc)  \b";
  const std::uint8_t answer = askPage(e.ui, prompt, e.pages.pageCount, false);
  e.ui.statusDirty = true;
  if (answer == kEsc) return false;
  const int n = answer - '0';
  const int current = e.pages.currentPage;
  if (n != current) {
    putPage(pageEdit(e), n, currentPageImage(e.pages), PageCopy{current});
  }
  e.ui.message.pendingMessage = "Screen Copied into Page Number " + std::string(1, static_cast<char>(answer));
  return true;
}

// Arrow keys and the like during the screen move; false for a key that moves nothing.
bool moveKey(std::uint8_t scanCode, int& column, int& row) {
  switch (scanCode) {
    case scan::Home: case scan::End: column = 1; break;  // the page is as wide as the screen
    case scan::PgUp: case scan::PgDn: row = 1; break;
    case scan::Left: column = column == 1 ? kColumns : column - 1; break;
    case scan::Right: column = column == kColumns ? 1 : column + 1; break;
    case scan::Up: row = row == 1 ? kRows : row - 1; break;
    case scan::Down: row = row == kRows ? 1 : row + 1; break;
    default: return false;
  }
  return true;
}

// M: true when the rotation was kept with Enter.
bool moveScreen(Editor& e) {
  const int savedColumn = e.area.cursorColumn, savedRow = e.area.cursorRow;
  moveCursor(e, 1, 1);
  takeUndoPoint(e);
  constexpr char kMoveMessage[] = "Move Screen using Arrows.  Press [~ENTER~] to Save.  [~ESC~] Aborts";
  showMessage(e.ui, kMoveMessage, true, kMessageRow);
  const PageEdit edit = pageEdit(e);
  const Page base = currentPageImage(e.pages);
  const int mouseRows = e.ui.mouse.editRows;
  e.ui.mouse.editRows = kRows;  // the mouse may take the page to its very last row
  int column = 1, row = 1;
  bool moved = true, kept = false;
  for (;;) {
    if (moved) {
      Page rotated{};
      pasteBlock(PasteSource{base}, rotated, column, row, kColumns, kRows, false, kRows);
      putRect(edit, kWholePage, rotated);
      moved = false;
    }
    if (waitMouseOrKey(e.ui)) {
      column = e.ui.mouse.column;
      row = e.ui.mouse.row;
      moved = true;
      if ((e.ui.mouse.buttons & kLeftButton) != 0) {
        kept = true;
        break;
      }
      // The right button offers Save Changes and Abort, which come back as Enter or Esc.
      if (buttonReleased(e.ui, 2) && e.ui.promptMenu) e.ui.promptMenu(kMoveMessage);
      continue;
    }
    const Key key = e.ui.keys.readKey();
    if (key.isExtended()) {
      moved = moveKey(key.scan, column, row);
      if (!moved) beep(e.platform);
    } else if (key.code == kEnter || key.code == kEsc) {
      kept = key.code == kEnter;
      break;
    } else if (!key.isNone()) {
      beep(e.platform);
    }
  }
  e.ui.mouse.editRows = mouseRows;
  if (kept) {
    Page rotated{};
    pasteBlock(PasteSource{base}, rotated, column, row, kColumns, kRows, false, kRows);
    putRect(edit, kWholePage, rotated, RecordMove{std::nullopt, kWholePage, column - 1, row - 1});
  } else {
    putRect(edit, kWholePage, restoreCopy(e.pages, e.pages.currentPage));
  }
  moveCursor(e, savedColumn, savedRow);
  return kept;
}

}  // namespace

void globalOptions(Editor& e) {
  e.loop.savedCursorColumn = e.area.cursorColumn;
  e.loop.savedCursorRow = e.area.cursorRow;
  e.keys.helpContext = help::GlobalOptions;
  const std::uint8_t option = askChoice(e.ui, "Global Options:  ~C~opy  ~M~ove  ~F~ill  ~T~ext  [~ESC~]", "CMFT\x1b");
  bool done = false;
  switch (option) {
    case 'C': done = copyScreen(e); break;
    case 'M': done = moveScreen(e); break;
    case 'F': done = fillOptions(e, "Global", 1, 1, kColumns, kRows, false); break;
    case 'T': done = textOperations(e, 1, 1, kColumns, editRows(e.area), false); break;
    default: break;
  }
  if (done) {
    takeUndoPoint(e);
    markRowChanged(e.pages);
  }
  if (e.ui.message.pendingMessage.empty()) clearMessageLine(e.ui);
  // In full-screen editing the box puts back the rows it covered as they were before the
  // page changed: the page is shown over them afterwards.
  closePopup(e.ui);
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
}

}  // namespace vx

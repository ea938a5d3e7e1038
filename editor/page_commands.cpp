#include "editor/page_commands.h"

#include <string>

#include "picture/animation_buffer.h"
#include "core/bios.h"
#include "core/text_screen.h"
#include "display/console.h"
#include "display/mouse_input.h"
#include "editor/animator/undo_point.h"
#include "editor/editor.h"
#include "editor/fill_character.h"
#include "editor/load_save.h"
#include "editor/page_edit.h"
#include "editor/recorded_colours.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

// The replaced cell flashes while the key is awaited; between two steps the wait
// sleeps this long unless a key comes.
constexpr int kFlashMs = 60;
constexpr std::uint8_t kFlashAttributeStep = 0x20;

bool currentPageSaved(const Editor& e) { return e.pages.pageSaved[static_cast<std::size_t>(e.pages.currentPage - 1)]; }

// Offers to save an unsaved current page before a clear. False when the person wanted
// it saved and it was not (abandoned or failed): the clear must not take the work.
bool offerToSave(Editor& e) {
  if (!currentPageSaved(e) && askDoYouWant(e.ui, "", "Save the Current Screen")) {
    saveCommand(e, 1, 1, kColumns, editRows(e.area), false);
    if (!currentPageSaved(e)) return false;
  }
  e.keys.helpContext = help::ClearPage;
  return true;
}

// The blank cell a clear fills with; console output after the clear takes its colours.
Cell clearCell(Editor& e) {
  const int background = chooseClearColour(e);
  setTextColours(e.platform.display, e.colours.currentForeground, background);
  return makeCell(' ', composeAttribute(e.colours.currentForeground, background));
}

void clearCurrentPage(Editor& e) {
  if (!offerToSave(e)) return;
  clearPage(pageEdit(e), clearCell(e));
  // The recording's undo point must not bring back the records the clear dropped.
  takeUndoPoint(e);
}

void clearAll(Editor& e) {
  if (!askDoYouWant(e.ui, "really ", "~CLEAR ALL~ Page Layers") || !offerToSave(e)) return;
  Colours colours = e.colours;
  colours.effectiveClearBackground = chooseClearColour(e);
  clearCell(e);
  clearEveryPage(pageEdit(e), colours);
  // Every page, whatever the mode: none may get back what the clear took.
  snapshotPages(e.pages, true);
  if (e.animation.animationMode) takeSnapshot(e.animation);
}

}  // namespace

int chooseClearColour(Editor& e) { return e.colours.effectiveClearBackground; }

bool clearPageCommand(Editor& e) {
  e.keys.helpContext = help::ClearPage;
  const std::uint8_t answer = askChoice(
      e.ui, "Do you want to CLEAR this Page or All Page Layers? (~Y~es/~N~o/~A~ll)  \b", "YNA\r\x1b");
  if (answer == 'N' || answer == kEsc) return false;
  if (answer == 'A') clearAll(e);
  else clearCurrentPage(e);
  return true;
}

void insertLine(Editor& e) {
  insertRow(pageEdit(e), e.area.cursorRow, eraseCell(e.colours));
  takeUndoPoint(e);
}

void deleteLine(Editor& e) {
  deleteRow(pageEdit(e), e.area.cursorRow, eraseCell(e.colours));
  takeUndoPoint(e);
}

void changeCharacter(Editor& e) {
  e.keys.helpContext = help::ChangeCharacter;
  const int x = e.area.cursorColumn, y = e.area.cursorRow;
  const int n = findLastAt(e.animation, x, y, e.pages.currentPage);
  if (n == 0) {
    beep(e.platform);
    return;
  }
  showMessage(e.ui, "Please Type Replacement Key or [~ESC~]...", true, kMessageRow);
  const int column = e.platform.display.cursorColumn, row = e.platform.display.cursorRow;
  const int offset = cellOffset(x, y);
  const Cell shown = cellAt(e.platform.display.memory, x, y);
  Cell flash = shown;
  while (!e.ui.keys.keyAvailable()) {
    flash = makeCell(static_cast<std::uint8_t>(cellCharacter(flash) + 1),
                     static_cast<Attribute>(cellAttribute(flash) + kFlashAttributeStep));
    showCell(e.ui.video, flash, offset);
    // The mouse is polled too: a report nobody looks at would end every wait at once.
    sleepForInput(e.platform, kFlashMs);
  }
  showCell(e.ui.video, shown, offset);
  biosSetCursor(e.platform.display, column, row);
  const std::uint8_t c = readFillCharacter(e);
  if (c != kEsc) {
    const Cell cell = makeCell(c, composeAttribute(e.colours.currentForeground, e.colours.currentBackground));
    if (!rewriteRecordedCell(pageEdit(e), n, x, y, cell)) beep(e.platform);
  }
  clearMessageLine(e.ui);
  closePopup(e.ui);
}

}  // namespace vx

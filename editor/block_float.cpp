#include "editor/block_float.h"

#include <algorithm>
#include <string>

#include "picture/animation_buffer.h"
#include "core/bios.h"
#include "core/text_screen.h"
#include "display/console.h"
#include "display/layers.h"
#include "display/video.h"
#include "editor/animator/undo_point.h"
#include "editor/edit_loop.h"
#include "editor/editor.h"
#include "editor/page_edit.h"
#include "editor/paste_block.h"
#include "editor/status_line.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

constexpr CellRect kWholePage{1, 1, kColumns, kRows};
// "Under" or "Above" stands just after the message.
constexpr int kModeColumn = 76, kModeRow = 24;
// The page question's box.
constexpr int kPageBoxColumn = 22, kPageBoxRow = 10, kPageBoxWidth = 36;
// The arrows of the message: up, down, left, right.
constexpr char kArrowGlyphs[] = "\x18\x19\x1b\x1a";

struct Floating {
  CellRect block;
  int width = 1, height = 1;
  int originPage = 1;
  Page baseImage{};     // the current page under the floating block
  Page previewImage{};  // the block as it floats: in the marking's highlight
  bool under = false;
  bool firstPlacementPending = false;  // a move's first placement carries the block away
};

enum class Step { Go, Quiet, Finish, Abort };

std::string floatMessage(bool move) {
  return std::string(move ? "Move" : "Copy") + " Block - " + kArrowGlyphs +
         " moves block - pag~E~  ~T~oggle  ~S~tamp  ~U~nder  [~ENTER~] [~ESC~]";
}

int lastRow(const Editor& e) { return editRows(e.area); }

void showStatus(Editor& e, const Floating& f, bool whole) {
  if (e.area.fullScreenEditing) return;
  showPosition(e, e.area.cursorColumn, e.area.cursorRow);
  if (!whole) return;
  showPageIndicator(e);
  const Attribute a = e.ui.scheme[slot::StatusIns];
  const std::string mode = f.under ? "Under" : "Above";
  for (int i = 0; i < static_cast<int>(mode.size()); ++i)
    showCell(e.ui.video, makeCell(static_cast<std::uint8_t>(mode[static_cast<std::size_t>(i)]), a),
             cellOffset(kModeColumn + i, kModeRow));
}

// The current page becomes the base with the floating block laid over it, and shows.
void showFloating(Editor& e, const Floating& f) {
  Page shown = f.baseImage;
  pasteBlock(PasteSource{f.previewImage, f.block.left, f.block.top}, shown, e.area.cursorColumn, e.area.cursorRow,
             f.width, f.height, f.under, lastRow(e));
  putRect(pageEdit(e), kWholePage, shown);
  biosSetCursor(e.platform.display, e.area.cursorColumn, e.area.cursorRow);
}

// Lays the real cells of the block (not the highlighted preview) into the base at the
// cursor and puts the base on the page, recorded. True when the page showed something
// else than the base it now holds: the floating block.
bool stamp(Editor& e, Floating& f) {
  const Page& source = restoreCopy(e.pages, f.originPage);
  Page landed = f.baseImage;
  pasteBlock(PasteSource{source, f.block.left, f.block.top}, landed, e.area.cursorColumn, e.area.cursorRow,
             f.width, f.height, f.under, lastRow(e));
  const bool floating = currentPageImage(e.pages) != landed;
  const BlockPlacement placement{f.block,     f.originPage, e.pages.currentPage, e.area.cursorColumn,
                                 e.area.cursorRow, f.under, f.baseImage,          lastRow(e),
                                 source,      f.firstPlacementPending};
  putRect(pageEdit(e), kWholePage, landed, placement);
  f.baseImage = landed;
  f.firstPlacementPending = false;
  return floating;
}

// The floating block is lifted off the page: the page keeps what was stamped on it.
void liftOff(Editor& e, const Floating& f) {
  if (currentPageImage(e.pages) != f.baseImage) putPage(pageEdit(e), e.pages.currentPage, f.baseImage);
}

// E: another page to float over. False when the question was answered with Esc.
bool changePage(Editor& e, Floating& f) {
  Display& d = e.platform.display;
  const Attribute a = e.ui.scheme[slot::PopupFrame];
  drawFrame(e.ui.video, cellOffset(kPageBoxColumn, kPageBoxRow), a, kPageBoxWidth, 1);
  setTextColours(d, foregroundOf(a), backgroundOf(a));
  consoleGoto(d, kPageBoxColumn + 1, kPageBoxRow + 1);
  consoleWrite(e.platform, "Change to Page Number? (1-" + std::to_string(e.pages.pageCount) + ", Esc) ");
  const std::uint8_t answer = askPage(e.ui, "", e.pages.pageCount, false);
  if (answer == kEsc) return false;
  consoleWrite(e.platform, std::string(1, static_cast<char>(answer)));
  liftOff(e, f);
  selectPage(e.pages, answer - '0');
  f.baseImage = currentPageImage(e.pages);
  return true;
}

// The extended keys move the block, wrapping round the edges of the editable area.
Step moveKey(Editor& e, const Floating& f, std::uint8_t scanCode) {
  int column = e.area.cursorColumn, row = e.area.cursorRow;
  const int rows = lastRow(e);
  switch (scanCode) {
    case scan::Home: column = 1; break;
    case scan::End: column = kColumns + 1 - f.width; break;
    case scan::PgUp: row = 1; break;
    case scan::PgDn: row = rows - f.height + 1; break;
    case scan::Left: column = column == 1 ? kColumns : column - 1; break;
    case scan::Right: column = column == kColumns ? 1 : column + 1; break;
    case scan::Up: row = row == 1 ? rows : row - 1; break;
    case scan::Down: row = row >= rows ? 1 : row + 1; break;
    case scan::AltB: return Step::Finish;
    default:
      beep(e.platform);
      return Step::Quiet;
  }
  moveCursor(e, column, row);
  return Step::Go;
}

Step letterKey(Editor& e, Floating& f, std::uint8_t key) {
  switch (key) {
    case 'E':
      changePage(e, f);
      return Step::Go;
    case 'T':
      e.pages.layersShown = !e.pages.layersShown;
      return Step::Go;
    case 'S':
      stamp(e, f);
      return Step::Go;
    case 'U':
      f.under = !f.under;
      return Step::Go;
    case kEnter:
      return Step::Finish;
    case kEsc:
      return Step::Abort;
    default:
      beep(e.platform);
      return Step::Quiet;
  }
}

// The mouse drags the block; button 1 lays it down as Enter does, button 2 offers the
// message's choices.
Step mouseEvent(Editor& e) {
  const bool drop = buttonReleased(e.ui, 1);
  if (buttonReleased(e.ui, 2) && e.ui.promptMenu) e.ui.promptMenu(e.ui.message.choiceText);
  if (drop) return Step::Finish;
  moveCursor(e, e.ui.mouse.column, std::min(e.ui.mouse.row, lastRow(e)));
  return Step::Go;
}

Step nextStep(Editor& e, Floating& f) {
  if (waitMouseOrKey(e.ui)) return mouseEvent(e);
  const Key key = e.ui.keys.readKey();
  if (key.isExtended()) return moveKey(e, f, key.scan);
  const std::uint8_t code = key.code;
  const std::uint8_t upper = code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
  return letterKey(e, f, upper);
}

// Every page as it was when the float began; the recording too.
void putEverythingBack(Editor& e) {
  const PageEdit edit = pageEdit(e);
  for (int n = 1; n <= e.pages.pageCount; ++n)
    if (pageImage(e.pages, n) != restoreCopy(e.pages, n)) putPage(edit, n, restoreCopy(e.pages, n));
  rebuildBehindImage(e.pages, e.colours);
  if (e.animation.animationMode) restoreRowAndRecording(e, 0);
}

}  // namespace

void floatBlock(Editor& e, const CellRect& block, bool move) {
  e.keys.helpContext = help::BlockCopyMove;
  Floating f;
  f.block = block;
  f.width = rectWidth(block);
  f.height = rectHeight(block);
  f.originPage = e.pages.currentPage;
  // Every page, whatever the mode: stamps may land on any of them.
  snapshotPages(e.pages, true);
  if (e.animation.animationMode) takeSnapshot(e.animation);

  const std::string message = floatMessage(move);
  showMessageLine(e.ui, message);
  // The display still shows the block in the marking's highlight: that is how it floats.
  captureDisplay(e.platform, f.previewImage);
  f.baseImage = currentPageImage(e.pages);
  if (move) {
    const std::uint16_t blank = eraseCell(e.colours);
    for (int row = block.top; row <= block.bottom; ++row)
      fillWords(f.baseImage.data() + cellOffset(block.left, row), f.width, blank, 2);
  }
  f.firstPlacementPending = move;
  moveCursor(e, block.left, block.top);
  discardReleases(e.ui);

  Step step = Step::Go;
  for (;;) {
    showStatus(e, f, step == Step::Go);
    showFloating(e, f);
    e.ui.message.choiceText = message;
    step = nextStep(e, f);
    if (step == Step::Finish || step == Step::Abort) break;
  }
  e.ui.message.choiceText.clear();

  if (step == Step::Abort) {
    putEverythingBack(e);
    return;
  }
  // Lifting the floating block off the page leaves it unsaved.
  if (stamp(e, f)) putPage(pageEdit(e), e.pages.currentPage, f.baseImage);
  if (!f.under) {
    // The marked block follows; where it wrapped round an edge it keeps the part
    // inside the page, so that later operations stay on the page.
    e.loop.markedBlock = CellRect{e.area.cursorColumn, e.area.cursorRow,
                                  std::min(e.area.cursorColumn + f.width - 1, kColumns),
                                  std::min(e.area.cursorRow + f.height - 1, lastRow(e))};
  }
  snapshotPages(e.pages, true);
}

}  // namespace vx

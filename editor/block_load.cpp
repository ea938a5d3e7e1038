#include "editor/block_load.h"

#include <algorithm>

#include "core/bios.h"
#include "core/scoped_value.h"
#include "display/console.h"
#include "display/video.h"
#include "editor/editor.h"
#include "editor/load_save.h"
#include "editor/page_edit.h"
#include "editor/paste_block.h"
#include "ui/message_line.h"

namespace vx {
namespace {

constexpr char kWindowMessage[] = "Move Block using Arrows.  Press [~ENTER~] when satasfied.  [~ESC~] Aborts";

struct Window {
  int column = 1, row = 1;
  int width = 1, height = 1;
  // The window stays whole on the screen: clamped, not wrapped.
  int lastColumn() const { return kColumns + 1 - width; }
  int lastRow() const { return kRows + 1 - height; }
  void moveTo(int c, int r) {
    column = std::clamp(c, 1, lastColumn());
    row = std::clamp(r, 1, lastRow());
  }
};

enum class Step { Go, Finish, Abort };

void showWindow(Editor& e, const Page& picture, const Window& w) {
  Page shown = picture;
  swapColours(shown.data() + cellOffset(w.column, w.row), w.width, w.height);
  showImage(e.ui.video, shown);
  biosSetCursor(e.platform.display, w.column, w.row);
}

// The message pops up over the picture whatever the mode, and goes at the next key or
// mouse event, which is then handled. True when that was a mouse event.
bool popUpMessage(Editor& e) {
  {
    const ScopedValue overPicture(e.ui.popUpMessages, true);
    showPopup(e.ui, kWindowMessage, false);
  }
  return !e.ui.keys.keyAvailable();
}

Step key(Editor& e, Window& w) {
  const Key k = e.ui.keys.readKey();
  if (k.isExtended()) {
    switch (k.scan) {
      case scan::Home: w.moveTo(1, w.row); break;
      case scan::End: w.moveTo(w.lastColumn(), w.row); break;
      case scan::PgUp: w.moveTo(w.column, 1); break;
      case scan::PgDn: w.moveTo(w.column, w.lastRow()); break;
      case scan::Left: w.moveTo(w.column - 1, w.row); break;
      case scan::Right: w.moveTo(w.column + 1, w.row); break;
      case scan::Up: w.moveTo(w.column, w.row - 1); break;
      case scan::Down: w.moveTo(w.column, w.row + 1); break;
      default: beep(e.platform);
    }
    return Step::Go;
  }
  if (k == Key::plain(kEnter)) return Step::Finish;
  if (k == Key::plain(kEsc)) return Step::Abort;
  // A key without a meaning: the message comes back to say which keys have one.
  beep(e.platform);
  e.ui.message.forceMessageLine = true;
  return Step::Go;
}

// The mouse moves the window; button 1 takes it as Enter does, button 2 offers the
// message's choices.
Step mouse(Editor& e, Window& w) {
  const bool take = buttonReleased(e.ui, 1);
  if (buttonReleased(e.ui, 2) && e.ui.promptMenu) e.ui.promptMenu(kWindowMessage);
  if (take) return Step::Finish;
  w.moveTo(e.ui.mouse.column, e.ui.mouse.row);
  setMousePosition(e.ui, w.column, w.row);
  return Step::Go;
}

}  // namespace

void loadBlock(Editor& e, const CellRect& block) {
  if (!loadCommand(e, "Block Load", false)) return;
  Window w{1, 1, rectWidth(block), rectHeight(block)};
  setMousePosition(e.ui, w.column, w.row);
  Page picture;
  captureDisplay(e.platform, picture);
  Step step = Step::Go;
  while (step == Step::Go) {
    showWindow(e, picture, w);
    e.ui.message.choiceText = kWindowMessage;
    bool mouseEvent;
    if (e.ui.message.forceMessageLine) {
      e.ui.message.forceMessageLine = false;
      mouseEvent = popUpMessage(e);
    } else {
      mouseEvent = waitMouseOrKey(e.ui);
    }
    step = mouseEvent ? mouse(e, w) : key(e, w);
  }
  e.ui.message.choiceText.clear();
  if (step == Step::Abort) return;
  Page page = currentPageImage(e.pages);
  pasteBlock(PasteSource{picture, w.column, w.row}, page, block.left, block.top, w.width, w.height, false, kRows);
  putRect(pageEdit(e), block, page);
}

}  // namespace vx

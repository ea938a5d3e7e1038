/*
 * Puts a framed box over the screen for a dialog and takes it away again; the returned
 * DialogWindow carries the saved picture, text colour and pop-up flag from open to close.
 */
#include "animation/dialog_window.h"

#include <algorithm>

#include "core/bios.h"
#include "display/video.h"

namespace vx {

DialogWindow openDialogWindow(UiContext& ui, DialogArea area) {
  Display& d = ui.platform.display;
  DialogWindow w{.area = area, .savedTextAttribute = d.textAttribute, .savedPopupShown = ui.message.popupShown};
  // Taken before the frame is drawn, or closing would bring the frame back. Nested windows must
  // close in reverse order, since each restores its own whole screen.
  captureDisplay(ui.platform, w.savedScreen);
  const int frameLeft = std::max(area.left - 2, 1), frameTop = std::max(area.top - 1, 1);
  // A frame wider than the screen would run on into the next row; it stops at column 80.
  const int innerWidth = std::min(area.right - area.left + 4, kColumns - frameLeft - 1);
  drawFrame(ui.video, cellOffset(frameLeft, frameTop), ui.scheme[slot::PopupFrame], innerWidth,
            area.bottom - area.top + 1);
  ui.message.popupShown = true;
  d.textAttribute = ui.scheme[slot::PopupText];
  consoleSetWindow(d, area.left, area.top, area.right, area.bottom);
  return w;
}

void closeDialogWindow(UiContext& ui, const DialogWindow& w) {
  Display& d = ui.platform.display;
  consoleSetWindow(d, 1, 1, kColumns, kRows);
  showImage(ui.video, w.savedScreen);
  d.textAttribute = w.savedTextAttribute;
  ui.message.popupShown = w.savedPopupShown;
}

}  // namespace vx

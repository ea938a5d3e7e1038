#include "ui/pointer_dialog.h"

#include "core/bios.h"
#include "display/video.h"

namespace vx {

PointerDialog openPointerDialog(UiContext& ui) {
  const Display& d = ui.platform.display;
  PointerDialog dialog{d.memory, d.cursorColumn, d.cursorRow, d.cursorShape, ui.mouse.cursorColumn,
                       ui.mouse.cursorRow};
  setMenuPointer(ui);
  return dialog;
}

void closePointerDialog(UiContext& ui, const PointerDialog& dialog) {
  Display& d = ui.platform.display;
  hidePointer(ui);
  showImage(ui.video, dialog.screen);
  biosSetCursor(d, dialog.cursorColumn, dialog.cursorRow);
  d.cursorShape = dialog.cursorShape;
  // The caller's loop finds the mouse where it left it, not where the dialog let it go.
  setMousePosition(ui, dialog.mouseColumn, dialog.mouseRow);
}

}  // namespace vx

// The screen a pointing dialog takes over: the menus, the value picker and the colour
// dialogs save the whole display and the cursor, give the mouse pointer its menu shape
// while they are up, and put everything back when they close.
#pragma once
#include "core/cell.h"
#include "ui/ui_context.h"

namespace vx {

struct PointerDialog {
  Page screen{};                    // the display as the dialog found it
  int cursorColumn = 1, cursorRow = 1;
  CursorShape cursorShape = kCursorUnderline;
  int mouseColumn = 1, mouseRow = 1;  // the cell the mouse was tied to
};

// Saves the display, the cursor and the mouse's cell and sets the pointer's shape;
// the dialog shows the pointer itself when it wants it.
PointerDialog openPointerDialog(UiContext& ui);
// Hides the pointer and puts the display, the cursor and the mouse back.
void closePointerDialog(UiContext& ui, const PointerDialog& dialog);

}  // namespace vx

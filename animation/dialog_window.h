// The framed window of the Animator's dialogs: the screen under it is saved, text
// output is confined to its text area, and closing it puts everything back.
#pragma once
#include "core/cell.h"
#include "ui/ui_context.h"

namespace vx {

// The text area, 1-based and inclusive; the frame lies two columns left and one row
// above it and closes two columns right of it.
struct DialogArea {
  int left = 1, top = 1, right = kColumns, bottom = kRows;
};

struct DialogWindow {
  DialogArea area;
  Page savedScreen{};
  Attribute savedTextAttribute = 7;
  bool savedPopupShown = false;
};

// Saves the screen, draws the frame (its interior blank) and confines console output
// to the text area, in the pop-up text colour.
DialogWindow openDialogWindow(UiContext& ui, DialogArea area);
// Console output goes to the whole screen again and the saved screen comes back.
void closeDialogWindow(UiContext& ui, const DialogWindow& window);

}  // namespace vx

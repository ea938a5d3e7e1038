// Messages: row 24 normally, a framed box near the bottom of the screen in full-screen
// editing (rows 24-25 then show the picture). In every text a tilde is never shown; it
// swaps between the normal and the marked colour, so "~Y~es" marks the Y.
#pragma once
#include <string_view>

#include "core/scoped_value.h"
#include "ui/ui_context.h"

namespace vx {

// Writes at the console cursor in the console's colour, tildes swapping to the marked
// colour of the message line and back. The cursor is hidden while writing and normal
// afterwards; the console's colour is what it was before. Like every message, the text
// stays on the cursor's row of the console window: what does not fit is cut off.
void writeMarked(UiContext& ui, std::string_view text);
// The same for typed answers echoed after a prompt: no tildes, no cursor changes, cut
// off at the end of the row. Backspace and carriage return move back, BEL beeps.
void writeInRow(UiContext& ui, std::string_view text);

// At column 1 of the row, cleared first, in the message line's colours; the cursor
// stays after the text. In full-screen editing (unless a list forces the message line)
// the text goes to the pop-up box instead.
void showMessage(UiContext& ui, std::string_view text, bool keepCursor, int row);
void showMessageLine(UiContext& ui, std::string_view text);
// In full-screen editing there is no message line to clear, and nothing happens.
void clearMessageLine(UiContext& ui);

// The pop-up box, centred, its top frame line on popupRow. A backspace in the text
// takes a place in the box but no Cell, and moves the final cursor one place back. With
// keepCursor (or in the two-line form) the box stays up with the cursor after the text;
// otherwise it waits for the next key (left unread) or mouse event and goes away.
void showPopup(UiContext& ui, std::string_view text, bool keepCursor);
// Puts back the rows under the box; only in full-screen editing, and never the two-line
// box, which its dialog closes itself.
void closePopup(UiContext& ui);

// For its lifetime, messages go to a fresh pop-up box over the picture whatever the
// editing mode; the mode and the box it found come back when it ends.
class PictureMessages {
 public:
  explicit PictureMessages(UiContext& ui) : popUp_(ui.popUpMessages, true), fresh_(ui.message.popupShown, false) {}

 private:
  ScopedValue<bool> popUp_, fresh_;
};

// The text and " - Press Any Key to Continue" in a fresh box, in any mode, until a key
// (read and dropped) or a mouse-button release.
void pressAnyKey(UiContext& ui, std::string_view text);

}  // namespace vx

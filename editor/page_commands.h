// The page commands of the Screen menu: Clear Page (one page or every page, with the
// offer to save first), Insert Line and Delete Line; and Alt-W, which changes the
// character of a recorded cell in Animator mode.
#pragma once

namespace vx {

struct Editor;

// The background blank cells of a clear take. The clear uses the clear colour set
// with Alt-D (black in Animator mode); this is the one place a clear asks for it.
int chooseClearColour(Editor& e);

// Alt-C. False when the answer was N or Esc; otherwise the edit loop redraws and, in
// Animator mode, replays the recording before the next key.
bool clearPageCommand(Editor& e);

// Alt-I and Alt-Y at the cursor row.
void insertLine(Editor& e);
void deleteLine(Editor& e);

// Alt-W in Animator mode: the latest record of the cursor's cell and the cell itself
// take a new character in the current colours. Beeps when nothing was recorded there.
void changeCharacter(Editor& e);

}  // namespace vx

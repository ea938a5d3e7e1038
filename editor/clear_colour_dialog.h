// Alt-D: the clear-screen colour dialog, the background that clearing and erasing leave.
#pragma once

namespace vx {

struct Editor;

// Asks for clearBackground (0-7) by typing, the arrows or a click on a number; it changes
// as the person works, so Esc keeps what was chosen. True when the entry ended with Enter
// or the mouse, false for Esc. The screen, the cursor and the help topic are as they
// were afterwards; effectiveClearBackground follows at the next pass of the edit loop.
bool clearColourDialog(Editor& e);

}  // namespace vx

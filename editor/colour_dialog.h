// Alt-A: the colour dialog, where the pen's foreground and then its background are
// chosen by typing, by the arrows or by clicking a number.
#pragma once

namespace vx {

struct Editor;

// Asks for the foreground, then (unless Esc ended that) the background. Each changes as
// the person works: Esc keeps what was chosen. The screen, the cursor and the help topic
// are as they were afterwards, and the status line is asked for.
void colourDialog(Editor& e);

}  // namespace vx

// The mouse in the edit screen: the cursor walks to the mouse one cell at a time, and
// the buttons mark blocks, toggle draw mode and open the menus.
#pragma once

namespace vx {

struct Editor;

// The edit loop's poll: true for a button change or after the cursor followed the mouse.
bool editScreenPoll(Editor& e);

// What a mouse event in the edit screen does (the button meanings).
void handleEditMouseEvent(Editor& e);

}  // namespace vx

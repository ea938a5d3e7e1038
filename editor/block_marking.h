// Marking the corners of a block, from the keyboard (Alt-B) or by dragging with mouse
// button 1, before every block operation.
#pragma once

namespace vx {

struct Editor;

// Runs the dialogue; a completed block becomes the marked block and goes to the
// block options. mouseMode: button 1 was pressed in the edit screen.
void markBlock(Editor& e, bool mouseMode);

}  // namespace vx

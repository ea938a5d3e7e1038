// Block Load: a screen file is shown, a window the size of the marked block is moved
// over it, and what the window covers replaces the block on the page.
#pragma once
#include "core/cell.h"

namespace vx {

struct Editor;

// Runs the load command for the display only, then the window until Enter (the page
// takes the window's cells) or Esc (nothing changes).
void loadBlock(Editor& e, const CellRect& block);

}  // namespace vx

// Block Copy and Move: the marked block floats over the page under the keys and the
// mouse, over other pages too, is stamped down on the way and lands over everything or
// only on empty cells. Esc puts every page back as it was.
#pragma once
#include "core/cell.h"

namespace vx {

struct Editor;

// Floats the block (inside the page) until Enter or Esc. With move, the block's place
// on its own page is erased first and the first placement carries its cells away.
void floatBlock(Editor& e, const CellRect& block, bool move);

}  // namespace vx

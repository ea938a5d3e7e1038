// Fill Options: the colours, the characters or both of every cell of a rectangle (the
// marked block or the whole page) rewritten by one rule.
#pragma once
#include <string_view>

namespace vx {

struct Editor;

// Asks "<title> Fill Options: ..." and fills left..right, top..bottom of the current
// Page. title is "Block" or "Global"; for a block the rectangle is redrawn after the
// questions, taking the marking's highlight away. False when the person pressed Esc.
bool fillOptions(Editor& e, std::string_view title, int left, int top, int right, int bottom, bool isBlock);

}  // namespace vx

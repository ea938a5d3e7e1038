// Fill Options: the colours, the characters or both of every cell of a rectangle (the
// marked block or the whole page) rewritten by one rule.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/cell.h"

namespace vx {

struct Editor;

// Every affected cell's attribute becomes (attribute AND keepMask) + setBits; the
// options that write characters also write the fill character.
struct FillRule {
  Attribute keepMask = 0;
  Attribute setBits = 0;
  bool writesCharacter = false;
};

// The rule of option A, F, K, U, C or B. current: the pen's attribute; used: the
// attribute shown at the saved cursor (option U).
FillRule fillRule(std::uint8_t option, Attribute current, Attribute used);

// Asks "<title> Fill Options: ..." and fills left..right, top..bottom of the current
// Page. title is "Block" or "Global"; for a block the rectangle is redrawn after the
// questions, taking the marking's highlight away. In Animator mode character fills
// record each cell while the recording has room, and colour fills change only recorded
// cells, together with their records. False when the person pressed Esc.
bool fillOptions(Editor& e, std::string_view title, int left, int top, int right, int bottom, bool isBlock);

}  // namespace vx

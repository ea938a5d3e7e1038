// The pen's colours without a dialog: the colour keys, which step them, and Alt-U,
// which takes them from the cell under the cursor.
#pragma once
#include <cstdint>

namespace vx {

struct Editor;

// Ctrl-Left and Ctrl-Right (115, 116), the keyboard hook's Ctrl-Up and Ctrl-Down (160,
// 164) and the extended codes 144 and 150.
bool isColourKey(std::uint8_t code);

// Ctrl-Left/Right step the background down/up within 0-7, Ctrl-Up/Down (either code)
// the foreground within 0-31, wrapping at both ends; the status line is asked for. Any
// other code changes nothing. The cursor does not move.
void colourKey(Editor& e, std::uint8_t code);

// Alt-U: the pen takes the colours of the cell under the cursor as the display shows it
// (the layers, when they are shown), its blink included.
void colourUnderCursor(Editor& e);

}  // namespace vx

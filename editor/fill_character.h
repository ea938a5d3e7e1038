// Reading the one character a fill, a paint or Change Character writes: any plain
// key, the function-key characters of the active set, with the set and colour keys
// still working while the question waits.
#pragma once
#include <cstdint>

namespace vx {

struct Editor;

// Reads keys until one gives a character; Esc gives 27 (cancel). 0, Backspace, Tab,
// Enter and Ctrl-Z beep, as do extended keys that are neither function-key characters
// nor set or colour keys. Shift-Space gives the solid space.
std::uint8_t readFillCharacter(Editor& e);

// For the options that write characters ('B' Both, 'C' Character) asks for the
// character on the message line and reads it; every other option needs none and gets 0.
std::uint8_t fillCharPrompt(Editor& e, std::uint8_t option);

}  // namespace vx

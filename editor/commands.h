// The edit loop's command keys: the extended keys that are not cursor movement.
#pragma once
#include <cstdint>

namespace vx {

struct Editor;

// Carries out the command of an extended key; false for F1-F10, which the loop then
// types as characters of the active set. Keys without a command beep.
bool runCommand(Editor& e, std::uint8_t scanCode);

// Del at the cursor (Backspace calls it one column to the left).
void deleteCharacter(Editor& e);

}  // namespace vx

// The ANSI interpreter on the screen: a byte stream drawn straight into display memory,
// the hardware cursor following the interpreter's and its bells sounding as they come.
// The viewer shows text files this way as it reads them, and playback draws include
// files.
#pragma once
#include <cstdint>
#include <string_view>

#include "picture/ansi_interpreter.h"

namespace vx {

class Platform;

// Puts the hardware cursor where the interpreter last placed its cursor, and sounds a
// bell when it rang any since bellsBefore. For callers that run the interpreter on
// display memory themselves.
void showInterpreted(Platform& p, AnsiInterpreter& interpreter, std::uint32_t bellsBefore);

struct AnsiTerminal : AnsiInterpreter {
  void write(Platform& p, std::string_view text);
  void write(Platform& p, std::uint8_t byte);
};

}  // namespace vx

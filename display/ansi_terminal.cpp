#include "display/ansi_terminal.h"

#include "core/bios.h"
#include "core/platform.h"
#include "core/text_screen.h"

namespace vx {
namespace {


}  // namespace

void showInterpreted(Platform& p, AnsiInterpreter& interpreter, std::uint32_t bellsBefore) {
  if (interpreter.cursorPlaced) {
    biosSetCursor(p.display, interpreter.column, interpreter.row);
    interpreter.cursorPlaced = false;
  }
  if (interpreter.bellsRung != bellsBefore) biosTeletype(p, kBell);
}

void AnsiTerminal::write(Platform& p, std::uint8_t byte) { write(p, std::string_view(reinterpret_cast<const char*>(&byte), 1)); }

void AnsiTerminal::write(Platform& p, std::string_view text) {
  // The interpreter stops after each bell that rings, so the tone sounds over what was
  // drawn before it and nothing after.
  while (!text.empty()) {
    const std::uint32_t bells = bellsRung;
    text.remove_prefix(interpret(p.display.memory, text));
    showInterpreted(p, *this, bells);
  }
}

}  // namespace vx

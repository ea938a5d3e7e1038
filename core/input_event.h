// One piece of input as it arrives from the person: a key for the BIOS keyboard buffer,
// a code for the keyboard hook (Ctrl-Up, Ctrl-Down), or a mouse report.
#pragma once
#include <cstdint>

#include "core/pc_keys.h"

namespace vx {

struct InputEvent {
  enum class Kind : std::uint8_t { Key, Hook, Mouse };
  Kind kind = Kind::Key;
  PcKey key;                  // Kind::Key
  std::uint8_t hook = 0;      // Kind::Hook: kHookCtrlUp or kHookCtrlDown
  int column = 1, row = 1;    // Kind::Mouse: the cell, 1-based
  std::uint16_t buttons = 0;  // Kind::Mouse: physical buttons held (bit 0 left, 1 right, 2 middle)

  static InputEvent keyEvent(PcKey k) { InputEvent e; e.kind = Kind::Key; e.key = k; return e; }
  static InputEvent hookEvent(std::uint8_t code) { InputEvent e; e.kind = Kind::Hook; e.hook = code; return e; }
  static InputEvent mouseEvent(int column, int row, std::uint16_t buttons) {
    InputEvent e;
    e.kind = Kind::Mouse;
    e.column = column;
    e.row = row;
    e.buttons = buttons;
    return e;
  }
  bool operator==(const InputEvent&) const = default;
};

}  // namespace vx

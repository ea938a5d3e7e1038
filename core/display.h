// Display memory and the hardware text cursor, shared by both backends. Everything
// that draws writes these 4000 bytes; a backend only decides how they reach a person.
#pragma once
#include <cstdint>

#include "core/cell.h"

namespace vx {

// Scan-line shapes as the video BIOS takes them; a start line with bit 5 set hides it.
struct CursorShape {
  std::uint8_t start = 6;
  std::uint8_t end = 7;
  bool hidden() const { return (start & 0x20) != 0; }
  bool operator==(const CursorShape&) const = default;
};
constexpr CursorShape kCursorUnderline{6, 7};
constexpr CursorShape kCursorHalfBlock{4, 7};
constexpr CursorShape kCursorHiddenShape{0xFF, 0};

// The console window of the console writer, 1-based and inclusive.
struct ConsoleWindow {
  int left = 1, top = 1, right = kColumns, bottom = kRows;
};

struct Display {
  Page memory{};
  int videoMode = 3;      // 2, 3 (colour text) or 7 (monochrome)
  int cursorColumn = 1;   // hardware cursor, 1-based
  int cursorRow = 1;
  CursorShape cursorShape = kCursorUnderline;
  ConsoleWindow window;
  Attribute textAttribute = 7;  // colours of console output and clearing
  // iCE colours: the blink bit shows as a bright background instead of blinking. Only
  // how the picture is shown; the cells keep their bit.
  bool iceColours = false;
  bool monochrome() const { return videoMode == 7; }
};

}  // namespace vx

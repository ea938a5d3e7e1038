// Console services every screen leans on: the warning beeps, the three text-cursor
// shapes, the text colours and the string-output hook, and the colour map through
// which CrunchedImages are drawn.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "core/cell.h"
#include "core/display.h"

namespace vx {

class Platform;

// Entries 0-15 give the display colour of the foreground codes 0-15 of a
// CrunchedImage; entries 16-23 that of its background codes, as 16 + background.
using ColourMap = std::array<std::uint8_t, 24>;

constexpr ColourMap identityColourMap() {
  ColourMap map{};
  for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint8_t>(i);
  return map;
}

// Points foreground code index and background code index + 16 (index 0-7) at the
// colours of the attribute; other indexes are ignored.
void setColourMapEntry(ColourMap& map, int index, Attribute attribute);

// A refused key, a blocked action, a failed read or write.
void beep(Platform& platform);
// An action the current mode or a full buffer does not allow.
void doubleBeep(Platform& platform);

// startupShape is the shape the cursor had when the program started: a monochrome
// display keeps it for the normal and the half-block cursor.
void cursorNormal(Display& display, CursorShape startupShape);
void cursorHalfBlock(Display& display, CursorShape startupShape);
void cursorHidden(Display& display);

// Colours of later console output and clearing: foreground 0-15 (+16 blinks),
// background 0-7.
void setTextColours(Display& display, int foreground, int background);
// Writes the text at the cursor in the text colours; the prompts print through it.
void consoleWrite(Platform& platform, std::string_view text);

}  // namespace vx

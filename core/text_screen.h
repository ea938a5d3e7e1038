// The text screen every part shares: the two rows under the picture, the control
// characters the programs name, and the parts of an attribute byte.
#pragma once
#include <cstdint>

#include "core/cell.h"

namespace vx {

// Rows 24 and 25 hold the message line and the status line unless full-screen
// editing gives them to the picture.
constexpr int kMessageRow = 24;
constexpr int kStatusRow = 25;

// Control characters as text and terminals know them.
constexpr std::uint8_t kBell = 7, kBackspace = 8, kTab = 9, kLineFeed = 10, kCarriageReturn = 13, kEsc = 27;

// Attribute: bits 0-3 foreground, 4-6 background, 7 blink.
constexpr Attribute kForegroundBits = 0x0F;
constexpr Attribute kBackgroundBits = 0x70;
constexpr Attribute kBlinkBit = 0x80;
constexpr int kBackgroundShift = 4;

constexpr int foregroundOf(Attribute a) { return a & kForegroundBits; }
constexpr int backgroundOf(Attribute a) { return (a & kBackgroundBits) >> kBackgroundShift; }
// The attribute with its background (0-7) replaced; foreground and blink kept.
constexpr Attribute withBackground(Attribute a, int background) {
  return static_cast<Attribute>((a & ~kBackgroundBits) | ((background << kBackgroundShift) & kBackgroundBits));
}
// The attribute with its foreground (0-15) replaced; background and blink kept.
constexpr Attribute withForeground(Attribute a, int foreground) {
  return static_cast<Attribute>((a & ~kForegroundBits) | (foreground & kForegroundBits));
}

}  // namespace vx

// The colours of the PC's text display as today's terminals are told them.
#pragma once
#include <cstdint>

namespace vx {

// The VGA text palette, as 0xRRGGBB, in PC colour order.
constexpr std::uint32_t kVgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// ANSI numbers its colours red = 1, blue = 4; the PC the other way round.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The number of the colour among the first `count` of the palette (16 for a foreground,
// 8 for a background) nearest to 0xRRGGBB by squared distance; a tie goes to the lower number.
constexpr int nearestVgaColour(std::uint32_t rgb, int count) {
  auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  int best = 0;
  int bestDistance = 0x7FFFFFFF;
  for (int i = 0; i < count; ++i) {
    int distance = 0;
    for (int shift : {16, 8, 0}) {
      const int d = channel(rgb, shift) - channel(kVgaPalette[i], shift);
      distance += d * d;
    }
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// Colour n (0-255) of the 256-colour palette today's terminals share, as 0xRRGGBB: 0-15
// the system colours in ANSI order, 16-231 a 6 x 6 x 6 cube, 232-255 a ramp of greys.
constexpr std::uint32_t xtermColour(int n) {
  if (n < 16) return kVgaPalette[kAnsiColour[n & 7] | (n & 8)];
  if (n < 232) {
    constexpr std::uint32_t kLevels[6] = {0, 95, 135, 175, 215, 255};
    const int i = n - 16;
    return kLevels[i / 36] << 16 | kLevels[i / 6 % 6] << 8 | kLevels[i % 6];
  }
  const std::uint32_t grey = 8 + 10 * static_cast<std::uint32_t>(n - 232);
  return grey << 16 | grey << 8 | grey;
}

static_assert(nearestVgaColour(0xAA0000, 16) == 4 && nearestVgaColour(0xFFFFFF, 8) == 7);
static_assert(xtermColour(1) == 0xAA0000 && xtermColour(196) == 0xFF0000 && xtermColour(255) == 0xEEEEEE);

}  // namespace vx

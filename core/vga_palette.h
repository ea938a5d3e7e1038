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

}  // namespace vx

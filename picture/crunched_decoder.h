// Drawing a CrunchedImage (the byte stream formats/crunched.h describes and encodes)
// into a buffer of cells. The decoder sits with the picture, below every screen and
// file format, so that help, the built-in pictures and the readers can all use it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/cell.h"
#include "core/text_screen.h"

namespace vx {

// The control codes of the stream; every byte from kFirstCharacter on is a character.
namespace crunched {
enum Code : std::uint8_t {
  kFirstBackgroundCode = 16,
  kNewRow = 24,
  kSpaces = 25,
  kRepeat = 26,
  kBlink = 27,
  kFirstCharacter = 28,
};
using vx::kBlinkBit;  // what code 27 toggles
}  // namespace crunched

// Entries 0-15 give the display colour of the foreground codes 0-15 of a
// CrunchedImage; entries 16-23 that of its background codes, as 16 + background.
using ColourMap = std::array<std::uint8_t, 24>;

constexpr ColourMap identityColourMap() {
  ColourMap map{};
  for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint8_t>(i);
  return map;
}

// Draws the stream into an 80-column cell buffer (160 bytes a row), its top-left Cell
// at 1-based (column, row). A row longer than the buffer's goes on into the next one.
// Cells that would fall outside the buffer are not drawn, and a code cut short by the
// end of the stream is ignored.
void decodeCrunched(std::span<const std::uint8_t> stream, std::span<std::uint8_t> target, int column, int row,
                    const ColourMap& colourMap);

}  // namespace vx

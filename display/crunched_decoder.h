// Drawing a CrunchedImage (the byte stream formats/crunched.h describes and encodes).
// The decoder sits below the file formats so that every screen, help included, can draw
// the built-in pictures.
#pragma once
#include <cstdint>
#include <span>

#include "core/cell.h"
#include "core/text_screen.h"
#include "display/console.h"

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

// Draws the stream into an 80-column cell buffer (160 bytes a row), its top-left Cell
// at 1-based (column, row). A row longer than the buffer's goes on into the next one.
// Cells that would fall outside the buffer are not drawn, and a code cut short by the
// end of the stream is ignored.
void decodeCrunched(std::span<const std::uint8_t> stream, std::span<std::uint8_t> target, int column, int row,
                    const ColourMap& colourMap);

}  // namespace vx

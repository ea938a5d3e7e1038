/*
 * Composes a panel in memory and returns it as a page. Blanks go down first, the art over them,
 * and the number cells are coloured last; only colours are passed for these, so the digits must
 * come from the art and stand where the column constants expect them.
 */
#include "editor/colour_panels.h"

#include "display/video.h"
#include "formats/crunched.h"

namespace vx {
namespace {

constexpr Attribute kBlackOnGrey = 0x70;
constexpr Attribute kBlink = 0x80;
constexpr int kForegroundLastDigitColumn = 18;
constexpr int kBackgroundColumn = 30;

int digits(int value) { return value >= 10 ? 2 : 1; }

}  // namespace

Attribute foregroundNumberColour(int value) {
  // From 16 on it calls itself with 16 taken off: 16 gives 0x70 | 0x80 = 0xF0, 31 gives 0x8F.
  if (value >= kForegroundsPerRow)
    return static_cast<Attribute>(foregroundNumberColour(value - kForegroundsPerRow) | kBlink);
  return value == 0 ? kBlackOnGrey : static_cast<Attribute>(value);
}

Attribute backgroundNumberColour(int value) { return value == 0 ? kBlackOnGrey : static_cast<Attribute>(value); }

Page buildColourPanel(std::span<const std::uint8_t> art, Attribute blank, const ColourMap& colourMap,
                      bool withForeground) {
  Page panel{};
  fillWords(panel.data(), kColumns * kRows, makeCell(' ', blank), 2);
  decodeCrunched(art, panel, 1, 1, colourMap);
  if (withForeground) {
    for (int value = 0; value <= kMaxForeground; ++value) {
      // Value 28 ends in column 18 + 3 * 12 = 54, so its two digits start in column 53.
      const int lastDigit = kForegroundLastDigitColumn + kNumberStep * (value % kForegroundsPerRow);
      colourCells(panel, lastDigit - digits(value) + 1, kForegroundRow + value / kForegroundsPerRow, digits(value),
                  foregroundNumberColour(value));
    }
  }
  for (int value = 0; value <= kMaxBackground; ++value)
    colourCells(panel, kBackgroundColumn + kNumberStep * value, kBackgroundRow, 1, backgroundNumberColour(value));
  return panel;
}

}  // namespace vx

#include "picture/crunched_decoder.h"

namespace vx {

using namespace crunched;

namespace {

Attribute applyColour(Attribute attribute, std::uint8_t value) {
  if (value < 16) return static_cast<Attribute>((attribute & 0xF0) | value);
  return static_cast<Attribute>((attribute & 0x8F) | (((value - 16) & 7) << 4));
}

}  // namespace

void decodeCrunched(std::span<const std::uint8_t> stream, std::span<std::uint8_t> target, int column, int row,
                    const ColourMap& colourMap) {
  if (column < 1 || column > kColumns || row < 1) return;
  const std::int64_t size = static_cast<std::int64_t>(target.size());
  std::int64_t rowStart = cellOffset(column, row);
  std::int64_t at = rowStart;
  Attribute attribute = 0;
  auto put = [&](std::uint8_t character, int count) {
    for (; count > 0; --count, at += 2) {
      if (at + 1 < size) {
        target[at] = character;
        target[at + 1] = attribute;
      }
    }
  };
  // The stream may come from a file written by another program: every count and
  // character byte is checked to be there before it is read.
  const std::size_t length = stream.size();
  std::size_t i = 0;
  while (i < length && rowStart < size) {
    const std::uint8_t code = stream[i++];
    if (code < kNewRow) {
      attribute = applyColour(attribute, colourMap[code]);
    } else if (code == kNewRow) {
      // Back to the picture's own left edge, even after a row that wrapped.
      rowStart += kRowBytes;
      at = rowStart;
    } else if (code == kSpaces) {
      if (length - i < 1) break;
      put(' ', stream[i++] + 1);
    } else if (code == kRepeat) {
      if (length - i < 2) break;
      const int count = stream[i] + 1;
      put(stream[i + 1], count);
      i += 2;
    } else if (code == kBlink) {
      attribute ^= kBlinkBit;
    } else {
      put(code, 1);
    }
  }
}

}  // namespace vx

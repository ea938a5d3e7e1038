/*
 * Assembles frames, texts and single cells in ordinary memory and sends them through
 * copyToDisplay, which cuts the run to display memory and hands it to store. store alone decides
 * between one block copy and word-by-word writes timed to the retrace. The strided copies, the
 * fills and swapColours work on raw pointers and trust the caller's counts, whereas putText and
 * colourCells test each position against their buffer.
 */
#include "display/video.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/platform.h"

namespace vx {
namespace {

// Code page 437 single-line frame pieces.
constexpr std::uint8_t kTopLeft = 218, kTopRight = 191, kBottomLeft = 192, kBottomRight = 217;
constexpr std::uint8_t kHorizontal = 196, kVertical = 179;

// Stores count bytes at offset, which the caller has already kept inside display
// memory. On the snow-check path each word (and an odd last byte on its own) waits for
// a retrace: a store outside retrace is what makes the snow.
void store(Video video, const std::uint8_t* source, int offset, int count) {
  std::uint8_t* destination = video.platform.display.memory.data() + offset;
  if (!video.snowCheck) {
    std::memcpy(destination, source, static_cast<std::size_t>(count));
    return;
  }
  // A count of 5 is stored as 2, 2 and 1 bytes, with three waits.
  for (int i = 0; i < count; i += 2) {
    video.platform.waitRetrace();
    std::memcpy(destination + i, source + i, count - i >= 2 ? 2 : 1);
  }
}

}  // namespace

// A step of 2 touches only the characters or only the attributes, depending on where the pointer
// starts; a source step of 0 repeats one byte. A count of 0 or less does nothing.
void copyStrided(const std::uint8_t* source, std::uint8_t* destination, int count, int sourceStep,
                 int destinationStep) {
  for (; count > 0; --count, source += sourceStep, destination += destinationStep) *destination = *source;
}

void copyMasked(const std::uint8_t* source, std::uint8_t* destination, int count, int sourceStep,
                int destinationStep, std::uint8_t mask, std::uint8_t addend) {
  // Mask 0x0F with addend 0x10 turns 0x4E into 0x1E: the foreground is kept and the background
  // replaced.
  for (; count > 0; --count, source += sourceStep, destination += destinationStep)
    *destination = static_cast<std::uint8_t>((*source & mask) + addend);
}

void fillBytes(std::uint8_t* destination, int count, std::uint8_t value, int step) {
  for (; count > 0; --count, destination += step) *destination = value;
}

void fillWords(std::uint8_t* destination, int count, std::uint16_t value, int step) {
  // The two bytes are stored separately, character first, so the layout depends neither on the
  // host's byte order nor on the alignment of the destination.
  const auto low = static_cast<std::uint8_t>(value & 0xFF);
  const auto high = static_cast<std::uint8_t>(value >> 8);
  for (; count > 0; --count, destination += step) {
    destination[0] = low;
    destination[1] = high;
  }
}

void swapColours(std::uint8_t* firstCell, int width, int height) {
  for (int row = 0; row < height; ++row) {
    std::uint8_t* attribute = firstCell + row * kRowBytes + 1;
    for (int column = 0; column < width; ++column, attribute += 2) {
      // Multiplying and dividing by 16 exchanges the two halves; 0x77 keeps the colour bits and
      // 0x88 puts intensity and blink back where they were. 0x9E becomes 0xE9, and a second swap
      // gives 0x9E again.
      const unsigned a = *attribute;
      *attribute = static_cast<std::uint8_t>(((a * 16 + a / 16) & 0x77) | (a & 0x88));
    }
  }
}

void copyToDisplay(Video video, std::span<const std::uint8_t> source, int offset) {
  // A negative offset drops the whole run, not just its first part, so a caller that wants the
  // rest must skip ahead itself, as drawFrame does. The test also keeps the unsigned subtraction
  // below from wrapping.
  if (offset < 0 || offset >= kPageBytes) return;
  const int count = static_cast<int>(std::min<std::size_t>(source.size(), kPageBytes - offset));
  if (count < 1) return;
  store(video, source.data(), offset, count);
}

void drawFrame(Video video, int offset, Attribute attribute, int width, int height) {
  // A row of the frame goes to display memory in one copy; a frame wider than the
  // screen wraps onto the next row, as display memory is laid out.
  width = std::clamp(width, 0, kPageBytes / 2 - 2);
  height = std::max(height, 0);
  std::array<std::uint8_t, kPageBytes> bytes{};
  // The clamp on width limits this to kPageBytes, so a line always fits the array.
  const int count = (width + 2) * 2;
  auto line = [&](int row, std::uint8_t left, std::uint8_t middle, std::uint8_t right) {
    for (int column = 0; column < width + 2; ++column) {
      bytes[column * 2] = column == 0 ? left : column == width + 1 ? right : middle;
      bytes[column * 2 + 1] = attribute;
    }
    // Cells before the start of display memory are left out, as each cell would be.
    const int start = offset + row * kRowBytes;
    // At offset -4 the top row skips 4 bytes, two cells, and its third cell lands at 0. A row
    // wholly before the start skips everything and leaves an empty span, which copyToDisplay
    // ignores.
    const int skip = start < 0 ? std::min(-start, count) : 0;
    copyToDisplay(video, std::span(bytes).subspan(skip, count - skip), start + skip);
  };
  line(0, kTopLeft, kHorizontal, kTopRight);
  // height counts the inner rows only; with 0 the top and bottom lines lie directly under each
  // other.
  for (int row = 1; row <= height; ++row) line(row, kVertical, ' ', kVertical);
  line(height + 1, kBottomLeft, kHorizontal, kBottomRight);
}

void showImage(Video video, const Page& image) { copyToDisplay(video, image, 0); }

void showRows(Video video, const Page& image, int count) {
  // Must precede the conversion to size_t, which would turn a negative count into a huge one. The
  // min is needed too, as first() may not ask for more than the image holds.
  if (count < 1) return;
  copyToDisplay(video, std::span(image).first(std::min<std::size_t>(count, image.size())), 0);
}

void captureDisplay(const Platform& platform, Page& image) { image = platform.display.memory; }

// Cell 0x1E41 is stored as 0x41, the character, then 0x1E, the attribute.
void showCell(Video video, std::uint16_t cell, int offset) {
  const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>(cell & 0xFF),
                                          static_cast<std::uint8_t>(cell >> 8)};
  copyToDisplay(video, bytes, offset);
}

void showText(Video video, std::string_view text, Attribute attribute, int column, int row) {
  std::vector<std::uint8_t> cells;
  cells.reserve(text.size() * 2);
  for (const char c : text) {
    cells.push_back(static_cast<std::uint8_t>(c));
    cells.push_back(attribute);
  }
  // The text goes out as one run, so a start before display memory shows nothing of it, whereas
  // putText leaves out just the cells that fall outside.
  copyToDisplay(video, cells, cellOffset(column, row));
}

void putText(std::span<std::uint8_t> buffer, std::string_view text, Attribute attribute, int row, int column) {
  const long size = static_cast<long>(buffer.size());
  long at = cellOffset(column, row);
  for (unsigned char c : text) {
    // Tests the attribute's position, so a cell is written whole or not at all. Positions before
    // the buffer are passed over but still counted, which keeps the rest of the text in its place.
    if (at + 1 >= size) break;
    if (at >= 0) {
      buffer[at] = c;
      buffer[at + 1] = attribute;
    }
    at += 2;
  }
}

void colourCells(std::span<std::uint8_t> buffer, int column, int row, int count, Attribute attribute) {
  const long size = static_cast<long>(buffer.size());
  // The + 1 lands on the attribute byte of the first cell, and steps of 2 stay on attributes.
  long at = cellOffset(column, row) + 1;
  for (int k = 0; k < count && at < size; ++k, at += 2)
    if (at >= 0) buffer[static_cast<std::size_t>(at)] = attribute;
}

}  // namespace vx

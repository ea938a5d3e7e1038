#include "formats/crunched.h"

#include <algorithm>

namespace vx {

namespace {

enum Code : std::uint8_t {
  kFirstBackgroundCode = 16,
  kNewRow = 24,
  kSpaces = 25,
  kRepeat = 26,
  kBlink = 27,
  kFirstCharacter = 28,
};

constexpr Attribute kBlinkBit = 0x80;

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

namespace {

constexpr int kNone = -1;
constexpr int kBlinkFlag = 128;  // in a run's foreground: the blink bit beside the colour

struct Encoder {
  std::vector<std::uint8_t> out;
  int lastForeground = kNone;
  int lastBackground = kNone;
  bool blink = false;
  int runLength = 0;
  int runCharacter = 0;
  int runForeground = kNone;
  int runBackground = kNone;

  void emit(int byte) { out.push_back(static_cast<std::uint8_t>(byte)); }

  void flush() {
    if (runLength == 0) return;
    // A space shows no foreground, so spaces never cost a colour change.
    if (runForeground != lastForeground && runCharacter != ' ') {
      if (lastForeground == kNone || (runForeground & 15) != (lastForeground & 15)) emit(runForeground & 15);
      if (((runForeground & kBlinkFlag) != 0) != blink) {
        emit(kBlink);
        blink = !blink;
      }
      lastForeground = runForeground;
    }
    if (runBackground != lastBackground) {
      emit(kFirstBackgroundCode + runBackground);
      lastBackground = runBackground;
    }
    if (runCharacter == ' ' && runLength > 2) {
      emit(kSpaces);
      emit(runLength - 1);
    } else if (runLength > 3 || runCharacter < 32) {
      // Characters below 28 are codes, so they can only travel in a repeat.
      emit(kRepeat);
      emit(runLength - 1);
      emit(runCharacter);
    } else {
      for (int i = 0; i < runLength; ++i) emit(runCharacter);
    }
  }

  void cell(std::uint8_t character, Attribute attribute) {
    if (character == 0 || character == 255) character = ' ';
    const int foreground = (attribute & 15) | ((attribute & kBlinkBit) ? kBlinkFlag : 0);
    const int background = (attribute >> 4) & 7;
    if (lastBackground == kNone) {
      emit(kFirstBackgroundCode + background);
      lastBackground = background;
    }
    const bool sameRun = character == runCharacter && background == runBackground &&
                         (foreground == runForeground || runCharacter == ' ');
    if (sameRun) {
      ++runLength;
    } else {
      flush();
      runLength = 1;
    }
    runCharacter = character;
    runForeground = foreground;
    runBackground = background;
  }

  void endRow() {
    // Trailing black blanks cost nothing: the picture is drawn over a blank screen.
    if (runBackground != 0 || runCharacter != ' ') flush();
    emit(kNewRow);
    runLength = 0;
    runCharacter = 0;
  }
};

}  // namespace

std::vector<std::uint8_t> encodeCrunched(const Page& picture, int left, int top, int right, int bottom) {
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, kColumns);
  bottom = std::min(bottom, kRows);
  Encoder encoder;
  if (left > right) return encoder.out;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const int at = cellOffset(x, y);
      encoder.cell(picture[at], picture[at + 1]);
    }
    encoder.endRow();
  }
  return encoder.out;
}

}  // namespace vx

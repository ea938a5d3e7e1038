/*
 * Packs a rectangle of the picture into a byte stream by joining like neighbours in a row into
 * runs. Cells are fed in one at a time, and a run is written only when a differing cell or the end
 * of the row closes it. The colours last written stay in force across runs and rows, so a colour
 * code goes out only on a change.
 */
#include "formats/crunched.h"

#include <algorithm>

namespace vx {

using namespace crunched;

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
      // The separate test for kNone is needed because -1 & 15 is 15: a first run in colour 15
      // would otherwise look as if its colour were already set, and no code would go out.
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
    // The packed form takes two bytes, so three spaces are the shortest run it helps; ten spaces
    // go out as 25, 9.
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
    // The first background goes out at once, so the stream begins with it even when the first row
    // is all black blanks that endRow drops.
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

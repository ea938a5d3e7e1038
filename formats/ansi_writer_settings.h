// What an ANSI or ASCII save is asked to do: the answers the save command keeps from
// one save to the next, and the rectangle being written.
#pragma once
#include "core/cell.h"

namespace vx {

// What the file does to the screen before it draws.
enum class VideoPreparation : int { Clear = 1, Home = 2, None = 3 };

// "None" to the line-length question: no line is ever broken.
constexpr int kNoLineLimit = 32767;
// Longest line length that still breaks lines; anything above means no limit.
constexpr int kLongestLineLimit = 255;
constexpr int kMaxDisplaySpeed = 50;

struct AnsiWriterSettings {
  VideoPreparation videoPreparation = VideoPreparation::Clear;
  int maxLineLength = kLongestLineLimit;  // 32-255, or kNoLineLimit
  int displaySpeed = 0;                   // 0-50 filler sequences after each character
  bool endWithReset = true;               // the file ends with ESC[0m
  bool blankNulAnd255 = true;             // codes 0 and 255 go out as spaces
};

// The rectangle written. Its left column becomes output column 1.
using SaveRegion = CellRect;

}  // namespace vx

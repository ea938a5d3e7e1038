// A recording played as a film: the picture taken every k drawing records, each frame
// with the time it stays on screen. The cast and the GIF exports both take their frames
// from here, so both show the same film.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "apps/common/options.h"
#include "core/cell.h"
#include "picture/animation_record.h"
#include "picture/page_store.h"

namespace vx {

// A key pause waits for nobody in a film: it holds the picture this long.
constexpr double kKeyPauseSeconds = 1.0;
// The finished picture stays this long at the end.
constexpr double kLastPictureSeconds = 2.0;

struct Frame {
  const Page& picture;  // all 25 rows
  double start = 0;     // seconds from the beginning
  double length = 0;    // seconds it stays
};
using FrameSink = std::function<void(const Frame&)>;

// What is played: the pages and colours as loaded (they are replayed over), records
// 1..limit of the recording, and the picture the load left on screen, which is always
// the last frame, even when the recording was cut short.
struct RecordedPicture {
  PageStore& pages;
  const Colours& colours;
  const AnimationBuffer& recording;
  const Page& finalPicture;
};

// Records 1..limit of the recording played into the pages from blank ones, as a load
// of a recording rebuilds them; nothing waits, nothing is shown.
void replayToLimit(PageStore& pages, const Colours& colours, const AnimationBuffer& recording);

// Frames in time order into sink. False, with error set and no frame sent, when the
// pacing cannot be met (the pauses alone last longer than the duration asked for).
bool playFrames(const RecordedPicture& input, const FramePacing& pacing, const FrameSink& sink, std::string& error);

}  // namespace vx

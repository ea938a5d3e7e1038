#include "apps/export/recording_frames.h"

#include <algorithm>
#include <cmath>

#include "animation/playback.h"
#include "core/drawing_platform.h"

namespace vx {
namespace {

// A record that draws: a cell record with a value (a movement record only says where
// the cursor stood, a command is no drawing).
bool draws(const AnimationRecord& r) { return isCellRecord(r) && r.what != 0; }

// The seconds a live pause holds the picture; nothing for any other record (markers
// and includes play no part in a film).
std::optional<double> pauseSeconds(const AnimationRecord& r) {
  if (!isLiveCommand(r)) return std::nullopt;
  switch (commandKind(r.where)) {
    case command::KeyPause: return kKeyPauseSeconds;
    case command::TimedPause: return static_cast<double>(commandArgument(r.where));
    default: return std::nullopt;
  }
}

// What the whole recording holds, counted before anything plays.
struct Census {
  long drawing = 0;
  long pauses = 0;
  double pauseSeconds = 0;
};

Census census(const AnimationBuffer& recording, int count) {
  Census c;
  for (int n = 1; n <= count; ++n) {
    const AnimationRecord& r = recording.record(n);
    if (draws(r)) ++c.drawing;
    if (const std::optional<double> s = pauseSeconds(r)) {
      ++c.pauses;
      c.pauseSeconds += *s;
    }
  }
  return c;
}

// Every k drawing records make a frame; each drawing record lasts secondsPerRecord. A
// pause ends the frame it falls in, so that the picture it holds is the one drawn up to
// it, when the frame budget leaves a frame for every pause; otherwise its time is added
// to the frame it falls in.
struct Plan {
  long recordsPerFrame = 1;
  double secondsPerRecord = 0;
  bool pausesEndFrames = true;
};

std::optional<Plan> planFrames(const Census& c, const FramePacing& pacing, std::string& error) {
  Plan plan;
  const long maxFrames = std::max(1, pacing.maxFrames);
  plan.pausesEndFrames = c.pauses < maxFrames;
  const long budget = plan.pausesEndFrames ? maxFrames - c.pauses : maxFrames;
  const double fps = std::max(1, pacing.framesPerSecond);
  long wanted = c.drawing;
  double buildSeconds = 0;
  if (pacing.durationSeconds) {
    buildSeconds = *pacing.durationSeconds - c.pauseSeconds;
    if (c.drawing > 0 && buildSeconds <= 0) {
      error = "its pauses alone last " + std::to_string(static_cast<long>(std::ceil(c.pauseSeconds))) +
              " seconds, longer than --duration";
      return std::nullopt;
    }
    wanted = std::lround(buildSeconds * fps);
  }
  const long frames = std::max(1L, std::min({c.drawing, budget, wanted}));
  plan.recordsPerFrame = std::max(1L, (c.drawing + frames - 1) / frames);
  plan.secondsPerRecord = pacing.durationSeconds && c.drawing > 0
                              ? buildSeconds / static_cast<double>(c.drawing)
                              : 1.0 / (fps * static_cast<double>(plan.recordsPerFrame));
  return plan;
}

// Sends frames one behind, since a pause after a frame lengthens it.
class FrameQueue {
 public:
  FrameQueue(const FrameSink& sink, int maxFrames) : sink_(sink), maxFrames_(std::max(1, maxFrames)) {}

  bool holding() const { return held_; }
  void hold(double seconds) { length_ += seconds; }
  // Past the budget a new frame takes the place of the one held, and its time.
  void push(const Page& picture, double start, double length) {
    if (held_ && sent_ + 1 >= maxFrames_) {
      picture_ = picture;
      length_ += length;
      return;
    }
    flush();
    picture_ = picture;
    start_ = start;
    length_ = length;
    held_ = true;
  }
  // The finished picture: a frame of its own when it differs from the last and the
  // budget allows; else the last frame shows it.
  void finish(const Page& picture, double end) {
    if (!held_ || picture_ != picture) push(picture, end, 0);
    length_ += kLastPictureSeconds;
    flush();
  }

 private:
  void flush() {
    if (!held_) return;
    sink_(Frame{picture_, start_, length_});
    ++sent_;
    held_ = false;
  }

  const FrameSink& sink_;
  int maxFrames_;
  int sent_ = 0;
  bool held_ = false;
  Page picture_{};
  double start_ = 0, length_ = 0;
};

// Played without delays, a replay needs no more of a machine than one that draws.
struct SilentReplay {
  Page screen{};
  ReplayView view{screen, kPageBytes, 0};
  DrawingPlatform machine;

  SilentReplay(PageStore& pages, const Colours& colours) { clearForReplay(pages, colours, view); }
  void play(const AnimationBuffer& recording, PageStore& pages, int upTo, int first) {
    playRecords(machine, recording, upTo, pages, view, {}, first);
  }
};

}  // namespace

void replayToLimit(PageStore& pages, const Colours& colours, const AnimationBuffer& recording) {
  SilentReplay replay(pages, colours);
  replay.play(recording, pages, recording.limit, 1);
}

bool playFrames(const RecordedPicture& input, const FramePacing& pacing, const FrameSink& sink, std::string& error) {
  const int count = std::clamp(static_cast<int>(input.recording.limit), 0,
                               static_cast<int>(input.recording.records.size()));
  const Census c = census(input.recording, count);
  const std::optional<Plan> plan = planFrames(c, pacing, error);
  if (!plan) return false;

  FrameQueue queue(sink, pacing.maxFrames);
  double now = 0;
  if (c.drawing > 0) {
    SilentReplay replay(input.pages, input.colours);
    int first = 1;
    long drawn = 0;          // drawing records since the last frame
    double pausedWithin = 0;  // pause time that falls in the frame being drawn
    auto takeFrame = [&](int upTo) {
      replay.play(input.recording, input.pages, upTo, first);
      first = upTo + 1;
      const double length = static_cast<double>(drawn) * plan->secondsPerRecord + pausedWithin;
      queue.push(replay.screen, now, length);
      now += length;
      drawn = 0;
      pausedWithin = 0;
    };
    for (int n = 1; n <= count; ++n) {
      const AnimationRecord& r = input.recording.record(n);
      if (draws(r)) {
        if (++drawn == plan->recordsPerFrame) takeFrame(n);
      } else if (const std::optional<double> seconds = pauseSeconds(r)) {
        if (drawn == 0 && queue.holding()) {
          queue.hold(*seconds);
          now += *seconds;
        } else {
          // Before anything is drawn the pause holds the blank screen.
          pausedWithin += *seconds;
          if (plan->pausesEndFrames) takeFrame(n);
        }
      }
    }
    if (drawn > 0) takeFrame(count);
  }
  queue.finish(input.finalPicture, now);
  return true;
}

}  // namespace vx

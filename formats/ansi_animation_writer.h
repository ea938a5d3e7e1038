// The recording saved as ANSI text: a stream that redraws the animation cell by cell
// when it is typed to an ANSI terminal, with cursor moves between the cells, pauses
// turned into slow filler sequences and include files copied in. It is the ANSI
// writer's state and primitives with a different walk; while it writes, it replays the
// recording into the pages, so that afterwards they hold the state at the limit again.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "display/video.h"
#include "formats/ansi_writer.h"

namespace vx {

struct AnimationBuffer;
struct AnsiTerminal;
struct Colours;
struct PageStore;

// A cell that lets the pages behind it show through in the written animation: a
// space on black, whatever its foreground. Unlike the display's empty cell, a NUL
// hides what lies behind it.
constexpr bool isTransparentBlank(std::uint16_t cell) { return (cell & 0x70FF) == 0x0020; }

// Filler sequences that stand for the pauses of a recording.
constexpr int kFillersPerPauseSecond = 200;
constexpr int kFillersPerKeyPause = 1000;

constexpr std::string_view kIncludeFailedText = "Error reading Ansi Include file";

// What the walk reads and rebuilds.
struct AnimationSaveParts {
  Platform& platform;
  Video video;                      // the progress: written cells, include files
  PageStore& pages;                 // cleared, then rebuilt record by record
  const Colours& colours;           // the erase cell of the cleared pages
  int editRows = 23;                // display rows that show pages
  const AnimationBuffer& animation;
  AnsiTerminal& terminal;           // draws the include files and reads their sequences
  std::string_view fileName;        // the file being written, as a DOS name
  // Tells the user that an include could not be read (the save ends with its error).
  std::function<void(std::string_view)> includeFailed;
};

struct AnimationWriteResult {
  std::int32_t linesWritten = 0;
  int saveErrorCode = 0;
  // The display and the pages no longer show the recording at its limit (an include
  // was drawn, or the save stopped half way): the caller replays it.
  bool replayAfterwards = false;
};

// Writes records 1 to the limit. The region is the whole page the save covers; its
// bottom row decides how the file ends. The file stays open; the caller closes it.
AnimationWriteResult writeAnimation(AnimationSaveParts& parts, const ByteSink& sink, AnsiWriterSettings& settings,
                                    const SaveRegion& region);

}  // namespace vx

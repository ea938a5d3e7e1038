// A recording as an asciicast v2 file, the format of the asciinema player and
// `asciinema play`: a header line, then one line per frame with the terminal output
// that turns the previous frame into it, written by the program's own screen writer.
#pragma once
#include <optional>
#include <string>

#include "apps/export/recording_frames.h"

namespace vx {

struct CastOptions {
  std::string title;        // shown by the players
  bool iceColours = false;  // the blink bit as a bright background
};

// The cast's bytes, or nothing with error set.
std::optional<std::string> renderCast(const RecordedPicture& input, const FramePacing& pacing,
                                      const CastOptions& options, std::string& error);

// The title a cast carries: the SAUCE title when there is one (code page 437 text),
// else the file's name.
std::string castTitle(const std::string& sauceTitle, const std::string& fileName);

}  // namespace vx

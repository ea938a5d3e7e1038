// A recording as an animated GIF: the frames drawn in libansilove's font (as the PNG
// export draws a picture) and written by libgd's animated GIF writer, each frame only
// where it differs from the one before.
#pragma once
#include <optional>
#include <string>

#include "apps/export/png_image.h"
#include "apps/export/recording_frames.h"

namespace vx {

struct GifOptions {
  PngOptions cells;   // cell width and iCE colours, as for PNG
  bool loop = false;  // play over and over; else once, the last frame staying
};

// The GIF's bytes, or nothing with error set.
std::optional<std::string> renderGif(const RecordedPicture& input, const FramePacing& pacing,
                                     const GifOptions& options, std::string& error);

}  // namespace vx

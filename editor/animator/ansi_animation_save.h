// The editor's side of saving the recording as ANSI text: the writer walks the
// recording on its own copy of the pages; the editor hands it the shape of its pages,
// its screen and the include files, and afterwards sounds the include files' bells and
// tells of an include that could not be read, over the picture the walk had reached.
#pragma once
#include <string_view>

#include "formats/ansi_animation_writer.h"

namespace vx {

struct Editor;

constexpr std::string_view kIncludeFailedText = "Error reading Ansi Include file";

// The editor's Ansi save in Animator mode. The editor's pages stay as they are: they
// already hold the recording at its limit.
AnimationWriteResult saveAnimationAsAnsi(Editor& e, const ByteSink& sink, AnsiWriterSettings& settings,
                                         const SaveRegion& region, std::string_view fileName);

}  // namespace vx

// The editor's side of saving the recording as ANSI text: the writer walks the
// recording over the editor's pages, and the editor rebuilds its pages and display
// afterwards when the walk left them elsewhere.
#pragma once
#include <string_view>

#include "formats/ansi_animation_writer.h"

namespace vx {

struct Editor;

// The editor's Ansi save in Animator mode: the walk over the editor's recording, the
// rebuild when it asks for one, and the display redrawn from the pages.
AnimationWriteResult saveAnimationAsAnsi(Editor& e, const ByteSink& sink, AnsiWriterSettings& settings,
                                         const SaveRegion& region, std::string_view fileName);

// Puts the pages and the display back to the recording at its limit after a save that
// drew include files or stopped half way, and makes that the undo point.
void rebuildAfterAnimationSave(Editor& e);
}  // namespace vx

// vexilon --export FORMAT IN OUT: a batch converter. The input is loaded exactly as the
// editor would load it for editing, through the same loader and with no editor, and its
// picture (all 25 rows; an animation's last picture) is written as UTF-8 text, a PNG
// image or any save format with its default answers; or its recording is played, frame
// by frame, into a terminal cast or an animated GIF.
#pragma once
#include "apps/common/options.h"

namespace vx {

// The exit code: 0 when OUT was written; otherwise one line on standard error, a
// non-zero code and OUT as it was.
int runExport(const ProgramOptions& options);

}  // namespace vx

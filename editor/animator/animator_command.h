// Alt-J: starts Animator mode with an entry scan and, once it is on, offers the Animator
// options: include files, the limit, markers, cursor-movement storage, the return to
// Normal mode, the rescan and pauses.
#pragma once

namespace vx {

struct Editor;

void animatorCommand(Editor& e);

}  // namespace vx

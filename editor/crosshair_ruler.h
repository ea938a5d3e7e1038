// Alt-N: a crosshair of guide marks through the cursor, to place it by eye.
#pragma once

namespace vx {

struct Editor;

// Moves the cursor under the crosshair until Enter or a left click (the cursor stays
// there) or Esc (it goes back). The display is as it was afterwards.
void crosshairRuler(Editor& e);

}  // namespace vx

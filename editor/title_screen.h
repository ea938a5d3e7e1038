// The title screen: the logo drops in row by row, its blue tones appear, the title
// panel shows, and a key or a mouse click (or 30 seconds) ends it.
#pragma once

namespace vx {

struct Editor;

void showTitleScreen(Editor& e);

}  // namespace vx

// Global Options (Alt-G): the whole current Page copied into another Page, rotated
// under the arrow keys or the mouse, filled, or laid out by the text operations.
#pragma once

namespace vx {

struct Editor;

void globalOptions(Editor& e);

}  // namespace vx

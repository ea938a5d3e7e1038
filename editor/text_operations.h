// Text Operations: frames on a rectangle (the marked block or the page) or around the
// words found in it, and the words of every row moved to the left, the centre or the
// right of the rectangle, keeping their own colours.
#pragma once

namespace vx {

struct Editor;

// Asks "Text Operations: ..." and carries out Box, Outline, Center, Left or Right. For a
// block the editable area is redrawn after the question, taking the marking's highlight
// away. False when the person pressed Esc.
bool textOperations(Editor& e, int left, int top, int right, int bottom, bool isBlock);

}  // namespace vx

// Paint (Alt-P): a flood from the cursor over every connected cell that is not a line
// character, so that boxes drawn in draw mode are its walls.
#pragma once

namespace vx {

struct Editor;

// Asks what to paint (attribute, character or both), floods from the cursor and, in
// Animator mode, rebuilds the pages from the recording afterwards.
void paint(Editor& e);

}  // namespace vx

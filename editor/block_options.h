// Block Options: what can be done with the marked block once its corners are set -
// copy, move, fill, text, delete, erase, and load and save (Normal mode) or rescan
// (Animator mode).
#pragma once

namespace vx {

struct Editor;

// Asks for an operation on the marked block and carries it out. False when the block
// is not a rectangle (a corner above or left of the other) or the question was answered
// with Esc; true when an operation was chosen, and the caller marks the page changed.
bool blockOptions(Editor& e);

}  // namespace vx

// The editor's main loop: it keeps the screen up to date, waits for a key or a mouse
// event while solid spaces flicker, moves the cursor, types and dispatches commands.
#pragma once
#include <cstdint>

#include "display/mouse_input.h"
#include "editor/line_draw.h"

namespace vx {

struct Editor;

// Runs passes until Alt-X is confirmed. A failure escaping a command brings the loop
// back to its top with the failure message; the pages stay as the command left them.
void runEditLoop(Editor& e);

// One pass: status step, wait, read and handle one key. Exposed for tests.
void editPass(Editor& e);

// Types character c at the cursor in the current colours (insert mode shifts the row).
void typeCharacter(Editor& e, std::uint8_t c);

// Where draw mode lays its lines: the current page, shown at once.
DrawCanvas drawCanvas(Editor& e);

// The cursor-movement keys (and the colour keys, which move nothing); false for a key
// that is not one of them.
bool moveByKey(Editor& e, std::uint8_t scanCode);

// Tab: the next tab stop right of the cursor, or column 1 when none lies to the right.
int nextTabStop(const Editor& e);

// The cursor and the mouse go to (column, row).
void moveCursor(Editor& e, int column, int row);

extern const char kFailureMessage[];

}  // namespace vx

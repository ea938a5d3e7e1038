// Draw mode: cursor moves that lay lines. Every one-cell arrow move (or mouse step)
// reshapes the cell it leaves and lays a piece into the cell it enters, so lines join
// into corners, tees and crosses by themselves, and a line crossing one of another
// style gets the mixed junction.
//
// The edit loop calls the two steps around each move:
//   arrow key read:   drawLeave (before the cursor moves)
//   top of next pass: drawArrive (when the last extended key was an arrow)
// and a mouse step calls drawLeave, moves, sets the last move and calls drawArrive.
//
// Anything but a successful one-cell arrow move (a jump, Tab, a typed character, the
// draw-mode toggle, a refused arrow) leaves Move::None behind, and the next line then
// starts in the first cell entered.
#pragma once
#include <cstdint>
#include <functional>

#include "display/video.h"
#include "editor/page_edit.h"

namespace vx {

// The direction of the last one-cell cursor move (the edit loop's lastMove): set by
// the cursor movement and the mouse, read by draw mode. The order is the one the
// drawing tables are laid out in.
enum class Move : std::uint8_t { Up, Down, Left, Right, None };

// What draw mode keeps between keys.
struct DrawState {
  bool drawMode = false;
  int drawSet = 1;                // line set 1-4 being drawn; see drawSetFor
  // On arrival the set the cell's character was found in (0: the cell held no line);
  // after placing a junction of two styles, the mixed set that was used.
  int foundSet = 0;
  int shapeIndex = 1;             // shape position of the last character found or placed
  std::uint8_t pendingChar = 0;   // the line character being worked on
  bool freshCell = false;         // the cell entered held no line character
};

// Where the steps draw: the cursor cell of the current Page, shown at once, in the
// current colours. Cells are placed through the page edit path, which records them.
struct DrawCanvas {
  PageEdit edit;
  // Called with each cell placed that counts as recorded: every cell laid on arrival,
  // and a cell reshaped on leaving only when its character or colour changed. In
  // Animator mode the editor sets it to show the usage and put the cursor back on the
  // cell; unset, nothing more happens.
  std::function<void(int column, int row)> recordPlacedCell;
};

// Alt-M, the menu item and the mouse button: flips draw mode and asks for the status
// line ("Draw" / "Text"). A line never joins across the toggle.
void toggleDrawMode(DrawState& state, Move& lastMove, bool& statusDirty);

// Before an arrow key moves the cursor: turns the piece under the cursor towards the
// direction of the key (a straight piece laid on arrival becomes a corner; a line that
// was there gets the arm). arrowScan is the scan code of Up, Down, Left or Right. It
// runs before the move is known to succeed: an arrow the edge of the editable area
// refuses still turns the piece towards the edge, and the line ends there.
void drawLeave(DrawState& state, DrawCanvas& canvas, Move lastMove, std::uint8_t arrowScan);

// After a one-cell move, on the cell the cursor now stands on: lays a straight piece
// into an empty cell, or adds the arm towards the cell just left to a line that is
// there. Nothing happens when lastMove is Move::None.
void drawArrive(DrawState& state, DrawCanvas& canvas, Move lastMove);

}  // namespace vx

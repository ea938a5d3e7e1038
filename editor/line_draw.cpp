#include "editor/line_draw.h"

#include <array>

#include "core/pc_keys.h"
#include "display/layers.h"
#include "editor/line_sets.h"
#include "editor/page_edit.h"

namespace vx {
namespace {

Move arrowDirection(std::uint8_t arrowScan) {
  switch (arrowScan) {
    case scan::Up: return Move::Up;
    case scan::Down: return Move::Down;
    case scan::Left: return Move::Left;
    case scan::Right: return Move::Right;
    default: return Move::None;
  }
}

constexpr bool isVertical(Move direction) { return direction == Move::Up || direction == Move::Down; }
constexpr bool isDirection(Move m) { return m != Move::None; }

// A direction as the row or column of the tables below.
constexpr std::size_t at(Move direction) { return static_cast<std::size_t>(direction); }

// Arriving adds the arm back towards the cell just left: after moving up, a down arm.
constexpr std::array<int, 4> kArriveRule = {1, 2, 3, 4};

// Leaving a straight piece laid on arrival, by key (rows) and the move that laid it
// (columns): turning makes a corner, going on adds the arm, and reversing over the
// piece just laid (0) leaves it as it is.
constexpr std::array<std::array<int, 4>, 4> kLeaveFreshRule = {{
    //  up  down left right   <- the move that laid the piece
    {{2, 0, 5, 6}},     // Up
    {{0, 1, 7, 8}},     // Down
    {{9, 10, 4, 0}},    // Left
    {{11, 12, 0, 3}},   // Right
}};

// Leaving a cell that held a line when entered: the arm towards the new direction, so
// crossing a line gives a tee on arrival and a cross on leaving.
constexpr std::array<int, 4> kLeaveLineRule = {2, 1, 4, 3};

bool joinsOtherStyle(const DrawState& state) {
  return state.foundSet >= 1 && state.foundSet <= kLineSets && state.foundSet != state.drawSet;
}

// Where a line of another style is joined or crossed, the existing stroke keeps its
// style across the movement and the stroke being drawn takes the draw set's: moving
// up or down over a double horizontal with single lines gives the double-horizontal,
// single-vertical junction.
void useMixedSet(DrawState& state, bool vertical) {
  const int drawn = state.drawSet, found = state.foundSet;
  const bool horizontalDouble = vertical ? doubleHorizontal(found) : doubleHorizontal(drawn);
  const bool verticalDouble = vertical ? doubleVertical(drawn) : doubleVertical(found);
  state.foundSet = setWithStrokes(horizontalDouble, verticalDouble);
  state.pendingChar = lineChar(state.foundSet, state.shapeIndex);
}

void placeLineChar(DrawState& state, DrawCanvas& canvas, bool vertical, bool leaving) {
  // The shape placed, not the one found: after a change of line set, leaving brings
  // the cell into the new style from it, and must not lose the arm arrival added.
  state.shapeIndex = findLineChar(state.pendingChar).shape;
  if (joinsOtherStyle(state)) useMixedSet(state, vertical);
  const PageEdit& edit = canvas.edit;
  const int x = edit.area.cursorColumn, y = edit.area.cursorRow;
  const Attribute attribute = composeAttribute(edit.colours.currentForeground, edit.colours.currentBackground);
  // Leaving often rewrites the very cell arrival laid; recording that again would only
  // spend records.
  const bool recorded = putCell(edit, x, y, makeCell(state.pendingChar, attribute),
                                leaving ? Recording::IfChanged : Recording::Always);
  if (recorded && canvas.recordPlacedCell) canvas.recordPlacedCell(x, y);
}

}  // namespace

void toggleDrawMode(DrawState& state, Move& lastMove, bool& statusDirty) {
  state.drawMode = !state.drawMode;
  lastMove = Move::None;
  statusDirty = true;
}

void drawArrive(DrawState& state, DrawCanvas& canvas, Move lastMove) {
  const EditArea& area = canvas.edit.area;
  const std::uint8_t c = cellCharacter(cellAt(currentPageImage(canvas.edit.pages), area.cursorColumn, area.cursorRow));
  state.pendingChar = c;
  if (!isDirection(lastMove)) return;
  const bool vertical = isVertical(lastMove);
  state.freshCell = !isLineChar(c);
  if (state.freshCell) {
    state.pendingChar = lineChar(state.drawSet, vertical ? shape::Vertical : shape::Horizontal);
    state.foundSet = 0;
  } else {
    // Take the shape that is there, in the style being drawn; placing brings it back
    // to the mixed style when the styles differ.
    const LinePlace place = findLineChar(c);
    state.foundSet = place.set;
    state.shapeIndex = place.shape;
    state.pendingChar = lineChar(state.drawSet, state.shapeIndex);
  }
  state.pendingChar = applyArmRule(kArriveRule[at(lastMove)], state.pendingChar, state.drawSet);
  placeLineChar(state, canvas, vertical, false);
}

void drawLeave(DrawState& state, DrawCanvas& canvas, Move lastMove, std::uint8_t arrowScan) {
  // A line starts in the first cell entered, never where the cursor stood.
  if (!isDirection(lastMove)) return;
  const Move direction = arrowDirection(arrowScan);
  if (!isDirection(direction)) return;
  // The rules match characters of the draw set: a junction placed in a mixed style
  // comes back into it first.
  if (joinsOtherStyle(state)) state.pendingChar = lineChar(state.drawSet, state.shapeIndex);
  const int rule = state.freshCell ? kLeaveFreshRule[at(direction)][at(lastMove)] : kLeaveLineRule[at(direction)];
  if (rule != 0) state.pendingChar = applyArmRule(rule, state.pendingChar, state.drawSet);
  placeLineChar(state, canvas, isVertical(direction), true);
}

}  // namespace vx

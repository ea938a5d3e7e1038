#include "editor/text_operations.h"

#include <algorithm>

#include "picture/animation_buffer.h"
#include "display/layers.h"
#include "editor/character_sets.h"
#include "editor/editor.h"
#include "editor/line_sets.h"
#include "editor/page_edit.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

// Frame pieces: characters 1-6 of the line set being drawn.
namespace piece {
constexpr int TopLeft = 1, TopRight = 2, BottomLeft = 3, BottomRight = 4, Horizontal = 5, Vertical = 6;
}

bool isBlank(std::uint8_t c) { return c == ' ' || c == kSolidSpace; }

std::uint8_t charAt(const PageStore& pages, int column, int row) {
  return cellCharacter(cellAt(currentPageImage(pages), column, row));
}

// One frame piece: off the page or below the editable rows it is left out. A recorded
// piece asks for a replay, so that a recording too full to hold it shows what it holds.
void placeFramePiece(Editor& e, int column, int row, int shape) {
  if (column < 1 || column > kColumns || row < 1 || row > editRows(e.area)) return;
  const std::uint8_t c = characterSet(drawSetFor(e.loop.activeCharacterSet))[static_cast<std::size_t>(shape - 1)];
  putCell(pageEdit(e), column, row,
          makeCell(c, composeAttribute(e.colours.currentForeground, e.colours.currentBackground)));
  if (e.animation.animationMode) e.animation.replayPending = true;
}

// The frame on the border of the rectangle; one row high, the bottom pieces end on
// top of the top ones; one column wide, nothing.
void drawFrame(Editor& e, int left, int top, int right, int bottom) {
  if (left >= right) return;
  auto line = [&](int row, int leftShape, int rightShape) {
    placeFramePiece(e, left, row, leftShape);
    for (int x = left + 1; x < right; ++x) placeFramePiece(e, x, row, piece::Horizontal);
    placeFramePiece(e, right, row, rightShape);
  };
  line(top, piece::TopLeft, piece::TopRight);
  for (int y = top + 1; y < bottom; ++y) {
    placeFramePiece(e, left, y, piece::Vertical);
    placeFramePiece(e, right, y, piece::Vertical);
  }
  line(bottom, piece::BottomLeft, piece::BottomRight);
}

void outline(Editor& e, int left, int top, int right, int bottom) {
  int firstRow = 0, lastRow = 0, firstColumn = kColumns + 1, lastColumn = 0;
  for (int y = top; y <= bottom; ++y) {
    const RowText text = rowText(e.pages, y, left, right);
    if (text.length() <= 0) continue;
    if (firstRow == 0) firstRow = y;
    lastRow = y;
    firstColumn = std::min(firstColumn, text.first);
    lastColumn = std::max(lastColumn, text.last);
  }
  if (firstRow != 0) drawFrame(e, firstColumn - 1, firstRow - 1, lastColumn + 1, lastRow + 1);
}

// Where the text of a row goes. Words taken whole can make it longer than the room
// left of column 80: it is then pushed back to end at column 80, so that no character
// is lost and nothing spills into the next row.
int alignedColumn(std::uint8_t option, int left, int right, int length) {
  int column = option == 'L' ? left : option == 'R' ? right - length + 1 : (left + right + 1) / 2 - length / 2;
  column = std::min(column, kColumns - length + 1);
  return std::max(column, 1);
}

void alignRow(Editor& e, std::uint8_t option, int row, int left, int right) {
  const RowText text = rowText(e.pages, row, left, right);
  const int n = text.length();
  if (n <= 0) return;
  const int column = alignedColumn(option, left, right, n);
  const int shift = column - text.first;
  if (shift == 0) return;

  const Page& page = currentPageImage(e.pages);
  Page moved = page;
  const Cell erase = eraseCell(e.colours);
  for (int x = text.first; x <= text.last; ++x) setCellAt(moved, x, row, erase);
  for (int i = 0; i < n; ++i) setCellAt(moved, column + i, row, cellAt(page, text.first + i, row));
  const int from = std::min(text.first, column), to = std::max(text.last, column + n - 1);

  // The cells the text now covers lose their own records, which could come later than
  // the text's and would cover it again in a replay; then the text's records move.
  RecordMove records;
  records.moved = CellRect{text.first, row, text.last, row};
  records.columns = shift;
  const int coveredFrom = shift > 0 ? std::max(column, text.last + 1) : column;
  const int coveredTo = shift > 0 ? column + n - 1 : std::min(column + n - 1, text.first - 1);
  if (coveredFrom <= coveredTo) records.dropped = CellRect{coveredFrom, row, coveredTo, row};
  putRect(pageEdit(e), CellRect{from, row, to, row}, moved, records);
}

}  // namespace

RowText rowText(const PageStore& pages, int row, int left, int right) {
  int col = std::max(left, 1);
  right = std::min(right, kColumns);
  while (isBlank(charAt(pages, col, row)) && col < right) ++col;
  // A word cut by the left edge is taken whole.
  while (col > 1 && !isBlank(charAt(pages, col - 1, row))) --col;
  RowText text{col, col - 1};
  while (col <= right) {
    while (col <= kColumns && !isBlank(charAt(pages, col, row))) ++col;
    text.last = col - 1;
    while (col <= right && isBlank(charAt(pages, col, row))) ++col;
  }
  return text;
}

bool textOperations(Editor& e, int left, int top, int right, int bottom, bool isBlock) {
  e.keys.helpContext = help::TextOperations;
  const std::uint8_t option =
      askChoice(e.ui, "Text Operations:  ~B~ox  ~O~utline  ~C~enter  ~L~eft  ~R~ight  [~ESC~]", "BOCLR\x1b");
  if (isBlock) {
    refreshScreen(e.pages, e.colours, e.area, e.ui.video);
    clearMessageLine(e.ui);
  }
  if (option == kEsc) return false;
  // A remembered block that wrapped past an edge is worked on as far as the page goes.
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, kColumns);
  bottom = std::min(bottom, kRows);
  switch (option) {
    case 'B': drawFrame(e, left, top, right, bottom); break;
    case 'O': outline(e, left, top, right, bottom); break;
    default:
      for (int y = top; y <= bottom; ++y) alignRow(e, option, y, left, right);
  }
  markRowChanged(e.pages);
  return true;
}

}  // namespace vx

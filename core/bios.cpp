/*
 * Draws text straight into display memory, as teletype output over the whole page or as console
 * output confined to a window. Both keep their place in the hardware cursor of Display, so one
 * carries on where the other stopped. Teletype leaves the attribute already in the cell, while
 * console output stores textAttribute with each glyph.
 */
#include "core/bios.h"

#include <algorithm>

#include "core/page_scroll.h"
#include "core/platform.h"

namespace vx {
namespace {

void sound(Platform& p, int hertz, int ms) {
  p.soundOn(hertz);
  p.delay(ms);
  p.soundOff();
}

}  // namespace

void biosScrollUp(Display& d, int lines, Attribute attribute, int left, int top, int right, int bottom) {
  scrollPageUp(d.memory, lines, attribute, left, top, right, bottom);
}

void biosTeletype(Platform& p, std::uint8_t character) {
  Display& d = p.display;
  switch (character) {
    case 7:
      sound(p, 880, 120);
      return;
    case 8:
      if (d.cursorColumn > 1) --d.cursorColumn;
      return;
    case 13:
      d.cursorColumn = 1;
      return;
    case 10:
      break;
    default:
      d.memory[cellOffset(d.cursorColumn, d.cursorRow)] = character;
      if (++d.cursorColumn <= kColumns) return;
      d.cursorColumn = 1;
      break;
  }
  if (d.cursorRow < kRows) {
    ++d.cursorRow;
  } else {
    // After a wrap the cursor is already in column 1, so the blank row takes the attribute found
    // there on the bottom row.
    biosScrollUp(d, 1, d.memory[cellOffset(d.cursorColumn, d.cursorRow) + 1], 1, 1, kColumns, kRows);
  }
}

void consoleSetWindow(Display& d, int left, int top, int right, int bottom) {
  // A rectangle off the page or inside out changes nothing: the old window and cursor stay.
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom) return;
  d.window = ConsoleWindow{left, top, right, bottom};
  biosSetCursor(d, left, top);
}

void consoleClearWindow(Display& d) {
  const ConsoleWindow& w = d.window;
  biosScrollUp(d, 0, d.textAttribute, w.left, w.top, w.right, w.bottom);
  biosSetCursor(d, w.left, w.top);
}

void consoleClearToEol(Display& d) {
  fillPageRow(d.memory, d.cursorRow, d.cursorColumn, d.window.right, d.textAttribute);
}

void consoleGoto(Display& d, int column, int row) {
  const ConsoleWindow& w = d.window;
  // Both counts start at 1: with left at 10, column 3 gives 10 + 3 - 1 = 12.
  const int x = w.left + column - 1;
  const int y = w.top + row - 1;
  if (column < 1 || row < 1 || x > w.right || y > w.bottom) return;
  biosSetCursor(d, x, y);
}

int consoleColumn(const Display& d) { return d.cursorColumn - d.window.left + 1; }
int consoleRow(const Display& d) { return d.cursorRow - d.window.top + 1; }

void consoleWriteText(Platform& p, std::string_view text) {
  Display& d = p.display;
  const ConsoleWindow& w = d.window;
  // The cursor may stand outside the window after a direct move; bring it in first.
  int x = std::clamp(d.cursorColumn, w.left, w.right);
  int y = std::clamp(d.cursorRow, w.top, w.bottom);
  auto newLine = [&] {
    if (y < w.bottom) {
      ++y;
    } else {
      biosScrollUp(d, 1, d.textAttribute, w.left, w.top, w.right, w.bottom);
    }
  };
  for (unsigned char c : text) {
    switch (c) {
      case 7:
        // The position lives in x and y until the end, so it is stored before the bell's 120 ms
        // wait.
        biosSetCursor(d, x, y);
        sound(p, 880, 120);
        break;
      case 8:
        if (x > w.left) --x;
        break;
      case 10:
        newLine();
        break;
      case 13:
        x = w.left;
        break;
      default: {
        const int off = cellOffset(x, y);
        d.memory[off] = c;
        d.memory[off + 1] = d.textAttribute;
        // The wrap comes as soon as the last column is filled, so text ending in the bottom right
        // corner has already scrolled the window.
        if (++x > w.right) {
          x = w.left;
          newLine();
        }
      }
    }
  }
  biosSetCursor(d, x, y);
}

}  // namespace vx

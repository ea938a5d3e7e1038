// The video BIOS services the ANSI interpreter uses, and the console writer that
// prompts and status rows print through. Both are plain code over display memory, so
// the terminal and headless backends run exactly the same drawing.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/display.h"

namespace vx {

class Platform;

// --- video BIOS (page 0, 80 x 25) ---------------------------------------------------
// Inline, since the ANSI terminal calls these for nearly every byte it reads.
inline void biosSetCursor(Display& d, int column, int row) {  // 1-based, clamped to the screen
  d.cursorColumn = std::clamp(column, 1, kColumns);
  d.cursorRow = std::clamp(row, 1, kRows);
}
// Writes the character with the attribute at the cursor; the cursor does not move.
inline void biosWriteCharAttr(Display& d, std::uint8_t character, Attribute attribute) {
  const int off = cellOffset(d.cursorColumn, d.cursorRow);
  d.memory[static_cast<std::size_t>(off)] = character;
  d.memory[static_cast<std::size_t>(off) + 1] = attribute;
}
// Scrolls the window (1-based, inclusive) up by lines, filling with blanks in the
// attribute; 0 lines (or as many as the window is high) clears it.
void biosScrollUp(Display& d, int lines, Attribute attribute, int left, int top, int right, int bottom);
// Teletype output: the bell sounds, BS/CR/LF move, others are written in the attribute
// already there and the cursor advances, scrolling at the bottom.
void biosTeletype(Platform& p, std::uint8_t character);

// --- console writer ------------------------------------------------------------------
void consoleSetWindow(Display& d, int left, int top, int right, int bottom);
void consoleClearWindow(Display& d);   // blanks in the text colours, cursor to the corner
void consoleClearToEol(Display& d);    // from the cursor to the window's right edge
void consoleGoto(Display& d, int column, int row);  // relative to the window, 1-based
int consoleColumn(const Display& d);   // cursor column relative to the window
int consoleRow(const Display& d);
// Writes text at the cursor in the text colours: CR, LF, BS and BEL act, everything
// else is a glyph; wraps at the window edge and scrolls the window at its bottom.
void consoleWriteText(Platform& p, std::string_view text);

}  // namespace vx

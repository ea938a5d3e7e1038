// Rows 24 and 25 while editing: the message line and the status line with the cursor
// position, the colours, the modes, the page and the function-key character set.
#pragma once
#include <array>
#include <cstdint>

namespace vx {

struct Editor;

constexpr int kSetRowCells = 47;

// What the status line keeps between passes (statusDirty itself is in the UI context).
struct StatusLine {
  bool colourDirty = false;                              // only the colour word changed
  std::array<std::uint8_t, kSetRowCells * 2> setRow{};  // the "Set:" row image
};

// Builds the 47-Cell "Set:" row image from the colour scheme (start-up).
void buildSetRow(Editor& e);

// The status step of every pass: keeps the cursor in the editable area, shows the
// pending message and redraws what changed on the status line.
void statusStep(Editor& e);

void showPosition(Editor& e, int column, int row);
void showColour(Editor& e);
void showPageIndicator(Editor& e);
void showCharacterSet(Editor& e);

// Ctrl-PrtSc: rows 24 and 25 become part of the page, or go back to the editor.
void toggleFullScreenEditing(Editor& e);
// Full-screen editing on or off, the message line following it; the caller redraws.
void setFullScreenEditing(Editor& e, bool on);

}  // namespace vx

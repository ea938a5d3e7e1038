/*
 * Draws the status row field by field and runs the step that brings cursor, message and status
 * line up to date in each pass. statusStep first puts the cursor back on the page, then records,
 * then shows the message, and last redraws as little as the dirty flags allow: the whole line for
 * statusDirty, the colour word for colourDirty, otherwise the position. The show functions draw
 * nothing during full-screen editing, when the status row belongs to the picture. buildSetRow must
 * run once the scheme is chosen and before showCharacterSet, which fills in a copy of its row.
 */
#include "editor/status_line.h"

#include <cstdio>
#include <string>

#include "core/text_screen.h"
#include "display/layers.h"
#include "editor/animator/recording_step.h"
#include "editor/animator/undo_point.h"
#include "editor/character_sets.h"
#include "editor/editor.h"
#include "ui/message_line.h"

namespace vx {
namespace {

// The fields lie close together: position 1-9, colour 10-14, mode 16-19, Ins 21-23, page 26-33
// with a one-digit number, set row 34-80. A longer text would run into its neighbour.
constexpr int kColourColumn = 10, kModeColumn = 16, kInsColumn = 21, kPageColumn = 26, kSetColumn = 34;
constexpr char kSetRowText[] = "Set:   1=  2=  3=  4=  5=  6=  7=  8=  9=  10= ";
// Cells of the set row that hold the set's ten characters.
constexpr int kSetCharacterCells[10] = {9, 13, 17, 21, 25, 29, 33, 37, 41, 46};

Attribute schemeColour(const Editor& e, int s) { return e.ui.scheme[static_cast<std::size_t>(s)]; }

// Writes text on the status row at a column in one colour.
void writeStatus(Editor& e, int column, const std::string& text, Attribute attribute) {
  showText(e.ui.video, text, attribute, column, kStatusRow);
}

void drawStatusLine(Editor& e) {
  showPosition(e, e.area.cursorColumn, e.area.cursorRow);
  showColour(e);
  writeStatus(e, 15, " ", 0);
  if (e.draw.drawMode) writeStatus(e, kModeColumn, "Draw", schemeColour(e, slot::StatusDraw));
  else writeStatus(e, kModeColumn, "Text", schemeColour(e, slot::StatusText));
  writeStatus(e, 20, " ", 0);
  writeStatus(e, kInsColumn, e.loop.insertMode ? "Ins" : "   ", schemeColour(e, slot::StatusIns));
  writeStatus(e, 24, "  ", 0);
  showPageIndicator(e);
  showCharacterSet(e);
}

}  // namespace

void buildSetRow(Editor& e) {
  for (int i = 0; i < kSetRowCells; ++i) {
    e.status.setRow[static_cast<std::size_t>(i * 2)] = static_cast<std::uint8_t>(kSetRowText[i]);
    // Even bytes hold characters, odd bytes attributes. The first 7 cells get the label colour,
    // the rest the number colour, and the loop below then recolours the ten character cells.
    e.status.setRow[static_cast<std::size_t>(i * 2 + 1)] = schemeColour(e, i < 7 ? slot::SetLabel : slot::SetNumbers);
  }
  for (int cell : kSetCharacterCells)
    e.status.setRow[static_cast<std::size_t>(cell * 2 + 1)] = schemeColour(e, slot::SetCharacters);
}

void showPosition(Editor& e, int column, int row) {
  if (e.area.fullScreenEditing) return;
  char text[16];
  std::snprintf(text, sizeof text, "(%2d,%2d)  ", column % 100, row % 100);
  Attribute a = schemeColour(e, slot::StatusPosition);
  // Bit 7 of a text attribute is the blink bit, which marks the position while a macro is being
  // learned.
  if (e.keys.learningMacro != 0) a = static_cast<Attribute>(a | 0x80);
  writeStatus(e, 1, text, a);
}

void showColour(Editor& e) {
  if (e.area.fullScreenEditing) return;
  writeStatus(e, kColourColumn, "Color", composeAttribute(e.colours.currentForeground, e.colours.currentBackground));
}

void showPageIndicator(Editor& e) {
  if (e.area.fullScreenEditing) return;
  std::string word;
  Attribute a;
  if (e.animation.animationMode) {
    word = e.pages.layersShown ? "ANIM:" : "Anim:";
    a = schemeColour(e, slot::AnimIndicator);
  } else {
    word = e.pages.layersShown ? "PAGE:" : "Page:";
    a = schemeColour(e, slot::PageIndicator);
  }
  writeStatus(e, kPageColumn, word + std::to_string(e.pages.currentPage) + "  ", a);
}

void showCharacterSet(Editor& e) {
  if (e.area.fullScreenEditing) return;
  std::array<std::uint8_t, kSetRowCells * 2> row = e.status.setRow;
  const int s = e.loop.activeCharacterSet;
  // Padded to two characters because cells 4 and 5 are both written: set 3 gives "3 ", which also
  // wipes the second digit of an earlier 10 from the screen.
  const std::string number = s < 10 ? std::to_string(s) + " " : std::to_string(s);
  row[8] = static_cast<std::uint8_t>(number[0]);
  row[10] = static_cast<std::uint8_t>(number[1]);
  const CharacterSet& set = characterSet(s);
  for (int i = 0; i < 10; ++i) row[static_cast<std::size_t>(kSetCharacterCells[i] * 2)] = set[static_cast<std::size_t>(i)];
  copyToDisplay(e.ui.video, row, cellOffset(kSetColumn, kStatusRow));
}

void statusStep(Editor& e) {
  e.colours.effectiveClearBackground = e.animation.animationMode ? 0 : e.colours.clearBackground;
  if (e.area.cursorColumn > kColumns) {
    if (e.area.cursorRow < editRows(e.area)) {
      // The row being left is committed before cursorRow moves on; column 81 in row 5 becomes
      // column 1 of row 6.
      commitRowAndRecording(e, e.area.cursorRow);
      e.area.cursorColumn = 1;
      ++e.area.cursorRow;
    } else {
      e.area.cursorColumn = kColumns;
    }
  }
  if (e.area.cursorRow > editRows(e.area)) e.area.cursorRow = editRows(e.area);
  // The cursor is back on the page before its place is recorded: a cursor left in
  // column 81 by typing would name no cell.
  recordBeforeKey(e);
  cursorHidden(e.platform.display);
  setTextColours(e.platform.display, foregroundOf(schemeColour(e, slot::MessageText)), backgroundOf(schemeColour(e, slot::MessageText)));
  showMessageWithUsage(e);
  cursorHidden(e.platform.display);
  // Returning before the dirty flags are cleared keeps them for the first pass after full-screen
  // editing.
  if (e.area.fullScreenEditing) return;
  if (e.ui.statusDirty) {
    e.ui.statusDirty = false;
    // drawStatusLine includes the colour word, so its own flag is settled too.
    e.status.colourDirty = false;
    drawStatusLine(e);
    return;
  }
  if (e.status.colourDirty) {
    e.status.colourDirty = false;
    showColour(e);
  }
  showPosition(e, e.area.cursorColumn, e.area.cursorRow);
}

void setFullScreenEditing(Editor& e, bool on) {
  e.area.fullScreenEditing = on;
  // The message line pops up over the picture while its row belongs to the picture.
  e.ui.statusDirty = true;
}

void toggleFullScreenEditing(Editor& e) {
  setFullScreenEditing(e, !e.area.fullScreenEditing);
  // Rows 24 and 25 show the page at once; going back, the next status step draws them.
  if (e.area.fullScreenEditing) refreshScreen(e.pages, e.colours, e.area, e.ui.video);
}

}  // namespace vx

/*
 * Edits the tab stops in e.loop.ruler, a string with one character for each of the 80 columns.
 * tabSetup saves the screen and cursor, then loops: it redraws what changed, waits for the mouse
 * or a key, and moves the column or changes the ruler until Esc. Changes go straight into the
 * ruler, so Esc leaves with them kept. Mouse and keys share one column, written back to both
 * cursor and pointer in each pass before the wait. The screen, the cursor and forceMessageLine are
 * put back at the end.
 */
#include "editor/tab_setup.h"

#include <cstdio>

#include "core/bios.h"
#include "display/console.h"
#include "display/video.h"
#include "editor/edit_loop.h"
#include "editor/editor.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

constexpr int kRulerRow = 24, kOptionRow = 25;
constexpr char kOptions[] = "~S~et  ~C~lear  ~R~eset  ~E~rase  ~I~ncrement  [~ESC~]";
// "(nn)   " in the position colour leads the option row; the number is at column 2.
constexpr int kNumberColumn = 2;
// The length of "(  )   ", which showOptions writes over the blanks it leaves in front of the
// message; the two must stay equal.
constexpr int kNumberWidth = 7;

Attribute colour(const Editor& e, int s) { return e.ui.scheme[static_cast<std::size_t>(s)]; }

void showRuler(Editor& e) { showText(e.ui.video, e.loop.ruler, colour(e, slot::MessageText), 1, kRulerRow); }

void showColumnNumber(Editor& e, int column) {
  char text[4];
  std::snprintf(text, sizeof text, "%2d", column % 100);
  showText(e.ui.video, text, colour(e, slot::StatusPosition), kNumberColumn, kOptionRow);
}

void showOptions(Editor& e, int column) {
  showMessage(e.ui, std::string(kNumberWidth, ' ') + "Move using ~\x1b\x1a~ Arrows.   " + kOptions, true, kOptionRow);
  showText(e.ui.video, "(  )   ", colour(e, slot::StatusPosition), 1, kOptionRow);
  showColumnNumber(e, column);
}

// With the pointer held to the ruler row, its column alone picks the place on the ruler.
void confineToRuler(Editor& e) { confineMouse(e.ui, 1, kRulerRow, kColumns, kRulerRow); }

// I: stops from the column on at the distance asked for.
void askIncrement(Editor& e, int column) {
  // The largest step that still reaches a second stop by column 80: at column 70 it is 10, giving
  // 70 and 80.
  const int most = kColumns - column;
  showMessage(e.ui, "Enter Increment (1-" + std::to_string(most) + "): ", true, kOptionRow);
  const int increment = askNumber(e.ui, false, 0, most, 0);
  setStopsEvery(e.loop.ruler, column, increment);
}

// The arrows and Home and End move along the ruler; the other movement keys are
// accepted and do nothing; every other extended key beeps.
int moveAlong(Editor& e, int column, std::uint8_t scanCode) {
  switch (scanCode) {
    case scan::Left: return std::max(column - 1, 1);
    case scan::Right: return std::min(column + 1, kColumns);
    case scan::Home: return 1;
    case scan::End: return kColumns;
    case scan::Up: case scan::Down: case scan::PgUp: case scan::PgDn: return column;
    default:
      beep(e.platform);
      return column;
  }
}

}  // namespace

void setStopsEvery(std::string& ruler, int column, int increment) {
  // A step of 0 would never leave the loop. Column 5 with increment 20 sets stops at 5, 25, 45 and
  // 65. The ruler must already hold 80 characters, as the loop replaces characters and adds none.
  if (increment < 1) return;
  for (int x = column; x >= 1 && x <= kColumns; x += increment)
    ruler[static_cast<std::size_t>(x - 1)] = static_cast<char>(kTabStop);
}

void tabSetup(Editor& e) {
  e.keys.helpContext = help::TabSetup;
  Page saved;
  // Taken before the ruler and options are drawn, or the closing showImage would bring them back.
  captureDisplay(e.platform, saved);
  const int savedColumn = e.area.cursorColumn, savedRow = e.area.cursorRow;
  const bool savedForce = e.ui.message.forceMessageLine;
  // The bottom rows are the command's own, in full-screen editing too.
  e.ui.message.forceMessageLine = true;
  e.ui.mouse.editRows = kRows;
  confineToRuler(e);
  discardReleases(e.ui);

  int column = e.area.cursorColumn;
  bool rulerChanged = true, optionsGone = true;
  for (;;) {
    if (rulerChanged) showRuler(e);
    if (optionsGone) showOptions(e, column);
    rulerChanged = optionsGone = false;
    e.ui.message.choiceText = kOptions;
    showColumnNumber(e, column);
    biosSetCursor(e.platform.display, column, kRulerRow);
    setMousePosition(e.ui, column, kRulerRow);
    if (waitMouseOrKey(e.ui)) {
      if (buttonReleased(e.ui, 2) && e.ui.promptMenu) {
        // The pop-up lies above the ruler: a pointer held to the ruler row could
        // never reach its entries.
        freeMouse(e.ui);
        e.ui.promptMenu(kOptions);
        confineToRuler(e);
        continue;
      }
      column = e.ui.mouse.column;
      continue;
    }
    const Key typed = e.ui.keys.readKey();
    if (typed.isExtended()) {
      column = moveAlong(e, column, typed.scan);
      continue;
    }
    std::uint8_t key = typed.code;
    if (key == kEsc) break;
    if (key == 0) continue;  // a mouse event ended the key wait
    if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
    std::string& ruler = e.loop.ruler;
    switch (key) {
      case 'S': ruler[static_cast<std::size_t>(column - 1)] = static_cast<char>(kTabStop); break;
      case 'C': ruler[static_cast<std::size_t>(column - 1)] = static_cast<char>(kNoTabStop); break;
      case 'E': ruler.assign(kColumns, static_cast<char>(kNoTabStop)); break;
      case 'R': ruler = defaultRuler(); break;
      case 'I':
        askIncrement(e, column);
        // The increment prompt was written over the option row.
        optionsGone = true;
        break;
      case kTab: {
        // nextTabStop is passed no column, so the editor's own cursor column carries it;
        // savedColumn puts that right at the end.
        e.area.cursorColumn = column;
        column = nextTabStop(e);
        continue;
      }
      default:
        beep(e.platform);
        continue;
    }
    // Reached by S, C, E, R and I; Tab and unknown keys continue before it, as they leave the
    // ruler alone.
    rulerChanged = true;
  }

  e.ui.message.choiceText.clear();
  freeMouse(e.ui);
  e.ui.message.forceMessageLine = savedForce;
  showImage(e.ui.video, saved);
  moveCursor(e, savedColumn, savedRow);
  biosSetCursor(e.platform.display, savedColumn, savedRow);
}

}  // namespace vx

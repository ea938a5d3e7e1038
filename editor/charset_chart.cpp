/*
 * Draws a page that lists the function-key character sets, and lets the person choose one by
 * moving a marker down its rows. buildCharsetChart lays down the text, then the colours, then the
 * sets' characters. runCharsetChart takes that finished page and leaves it unchanged, working on a
 * copy for each redraw. It captures the display, the cursor and the mouse position before its loop
 * and puts them back after it.
 */
#include "editor/charset_chart.h"

#include <algorithm>
#include <string_view>

#include "core/bios.h"
#include "core/pc_keys.h"
#include "display/console.h"
#include "display/video.h"
#include "editor/character_sets.h"
#include "formats/crunched.h"

namespace vx {
namespace {

constexpr int kArtRow = 2;
constexpr int kHeadingRow = 5, kHeadingColumn = 20, kHeadingCells = 46;
constexpr int kNumbersFirstRow = 6, kNumbersColumn = 20, kNumbersCells = 5;
// A set's row is coloured from its first character to its tenth (columns 27-63).
constexpr int kSetRowCells = (10 - 1) * kChartCharStep + 1;
constexpr int kCursorColumn = kColumns;  // the cursor sits at the right edge of the set row
constexpr int kMarkerColumn = 67;
constexpr std::string_view kMarker = "<-- Current";

// Set 1 gives row 7 and set 15 row 21; the return value of runCharsetChart is the inverse.
int setRow(int set) { return kChartFirstSetRow + set - 1; }

}  // namespace

Page buildCharsetChart(const ColourScheme& scheme) {
  Page chart{};
  fillWords(chart.data(), kColumns * kRows, makeCell(' ', 0), 2);
  decodeCrunched(charsetChartArt(), chart, 1, kArtRow, identityColourMap());
  // Recolours the whole page, so it has to come after the art and before the highlights and set
  // rows, which it would otherwise overwrite.
  colourCells(chart, 1, 1, kColumns * kRows, scheme[slot::ChartScreen]);
  colourCells(chart, kHeadingColumn, kHeadingRow, kHeadingCells, scheme[slot::ChartHighlight]);
  for (int row = kNumbersFirstRow; row <= kChartLastSetRow; ++row)
    colourCells(chart, kNumbersColumn, row, kNumbersCells, scheme[slot::ChartHighlight]);
  for (int set = 1; set <= kCharacterSets; ++set) {
    const int row = setRow(set);
    colourCells(chart, kChartFirstCharColumn, row, kSetRowCells,
                scheme[set % 2 == 1 ? slot::ChartOddRow : slot::ChartEvenRow]);
    const CharacterSet& characters = characterSet(set);
    for (std::size_t k = 0; k < characters.size(); ++k) {
      const int column = kChartFirstCharColumn + static_cast<int>(k) * kChartCharStep;
      // Writes the character byte alone; the attribute byte after it keeps the row colour set just
      // above.
      chart[static_cast<std::size_t>(cellOffset(column, row))] = characters[k];
    }
  }
  return chart;
}

int runCharsetChart(UiContext& ui, const Page& chart, int activeCharacterSet) {
  Display& display = ui.platform.display;
  Page saved{};
  captureDisplay(ui.platform, saved);
  const int savedColumn = display.cursorColumn, savedRow = display.cursorRow;
  const int mouseColumn = ui.mouse.column, mouseRow = ui.mouse.row;

  // A click that chose the chart from a menu must not end it at once.
  discardReleases(ui);
  confineMouse(ui, kCursorColumn, kChartFirstSetRow, kCursorColumn, kChartLastSetRow);
  // A set number out of range still starts on a listed row: 0 would give row 6 and becomes row 7.
  int row = std::clamp(setRow(activeCharacterSet), kChartFirstSetRow, kChartLastSetRow);
  setMousePosition(ui, kCursorColumn, row);

  for (;;) {
    // Starting from a clean copy on each pass removes the marker from the row it stood on before.
    Page screen = chart;
    putText(screen, kMarker, ui.scheme[slot::MessageText], row, kMarkerColumn);
    showImage(ui.video, screen);
    biosSetCursor(display, kCursorColumn, row);
    if (waitMouseOrKey(ui)) {
      // The row is taken before the release is tested, so a click answers the set it lands on.
      row = std::clamp(ui.mouse.row, kChartFirstSetRow, kChartLastSetRow);
      if (anyButtonReleased(ui)) break;
      continue;
    }
    const Key key = ui.keys.readKey();
    if (key.isNone()) continue;  // a mouse event ended the key reader's wait
    if (key.isExtended()) {
      if (key.scan == scan::Up) row = std::max(row - 1, kChartFirstSetRow);
      if (key.scan == scan::Down) row = std::min(row + 1, kChartLastSetRow);
      // The mouse follows the arrow keys; otherwise the next mouse event would pull the row back
      // to the pointer's old place.
      setMousePosition(ui, kCursorColumn, row);
      continue;
    }
    break;
  }

  // The confinement is lifted first, because the position to restore may lie outside the set rows.
  freeMouse(ui);
  setMousePosition(ui, mouseColumn, mouseRow);
  biosSetCursor(display, savedColumn, savedRow);
  showImage(ui.video, saved);
  ui.statusDirty = true;
  // Row 9, for example, answers set 3.
  return row - kChartFirstSetRow + 1;
}

}  // namespace vx

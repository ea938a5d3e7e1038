/*
 * Draws guide marks over a copy of the display and lets keys or mouse move them until the position
 * is kept or dropped. Two snapshots are needed: one from before the message line appears, put back
 * at the end, and one with the message, the base for each redraw. The marks go into a local page,
 * so drawing them leaves the edited page alone.
 */
#include "editor/crosshair_ruler.h"

#include <string_view>

#include "core/bios.h"
#include "display/console.h"
#include "display/video.h"
#include "editor/edit_loop.h"
#include "editor/editor.h"
#include "editor/status_line.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"

namespace vx {
namespace {

// The vertical guide, one character a row from row 1; the last row gets an arrow.
constexpr std::string_view kVerticalGuide = "\x1f|||+||||1||||+||||2||||";
constexpr std::uint8_t kArrowUp = 30, kArrowRight = 16, kArrowLeft = 17, kCentre = 4;
constexpr char kMessage[] = "Move using Arrow Keys.  Press [~ENTER~] to Save Position or [~ESC~] to Abort.";

// The horizontal guide: dashes, a plus half-way between the tens, the tens' digits.
char horizontalMark(int column) {
  // Column 40 gives '4', column 45 '+' and column 41 '-'.
  if (column % 10 == 0) return static_cast<char>('0' + column / 10);
  return column % 10 == 5 ? '+' : '-';
}

void showCrosshair(Editor& e, const Page& saved) {
  // Starting from the unmarked copy each time wipes out the previous crosshair.
  Page shown = saved;
  const int x = e.area.cursorColumn, y = e.area.cursorRow, rows = editRows(e.area);
  const Attribute a = e.ui.scheme[slot::Ruler];
  auto put = [&](int column, int row, std::uint8_t c) { setCellAt(shown, column, row, makeCell(c, a)); };
  for (int column = 1; column <= kColumns; ++column) put(column, y, static_cast<std::uint8_t>(horizontalMark(column)));
  // Stops at the shorter of the edit area and the guide string, so more rows than characters
  // cannot read past its end.
  for (int row = 1; row <= rows && row <= static_cast<int>(kVerticalGuide.size()); ++row)
    put(x, row, static_cast<std::uint8_t>(kVerticalGuide[static_cast<std::size_t>(row - 1)]));
  put(x, rows, kArrowUp);
  put(1, y, kArrowRight);
  put(kColumns, y, kArrowLeft);
  // Later marks cover earlier ones; the centre goes last so that it shows even where the cursor
  // stands on an arrow.
  put(x, y, kCentre);
  showRows(e.ui.video, shown, editableBytes(e.area));
  showPosition(e, x, y);
  biosSetCursor(e.platform.display, x, y);
}

bool isRulerMove(std::uint8_t s) {
  switch (s) {
    case scan::Left: case scan::Right: case scan::Up: case scan::Down:
    case scan::Home: case scan::End: case scan::PgUp: case scan::PgDn:
      return true;
    default:
      return false;
  }
}

}  // namespace

void crosshairRuler(Editor& e) {
  e.keys.helpContext = help::Ruler;
  Page original;
  captureDisplay(e.platform, original);
  const int savedColumn = e.area.cursorColumn, savedRow = e.area.cursorRow;
  // moveByKey overwrites lastMove at each step, so the old value is kept for Esc.
  const Move savedMove = e.loop.lastMove;
  showMessageLine(e.ui, kMessage);
  Page saved;  // the message stays while the crosshair moves
  captureDisplay(e.platform, saved);
  discardReleases(e.ui);
  bool keep = false;
  for (;;) {
    showCrosshair(e, saved);
    if (waitMouseOrKey(e.ui)) {
      if (buttonReleased(e.ui, 1)) {
        keep = true;
        break;
      }
      // The mouse may stand below the last editable row, so the row is clamped.
      moveCursor(e, e.ui.mouse.column, std::min(e.ui.mouse.row, editRows(e.area)));
      continue;
    }
    const Key key = e.ui.keys.readKey();
    if (key.isExtended()) {
      // moveByKey also takes colour keys and the Ctrl jumps; the filter keeps those from acting
      // here.
      if (isRulerMove(key.scan)) moveByKey(e, key.scan);
      else beep(e.platform);
      continue;
    }
    if (key.code == kEnter) keep = true;
    if (key.code == kEnter || key.code == kEsc) break;
    if (!key.isNone()) beep(e.platform);
  }
  // A move along the ruler is no step of a line being drawn.
  e.loop.lastMove = keep ? Move::None : savedMove;
  showImage(e.ui.video, original);
  // The moves changed the real cursor position, so giving up has to set it back.
  if (!keep) moveCursor(e, savedColumn, savedRow);
  biosSetCursor(e.platform.display, e.area.cursorColumn, e.area.cursorRow);
}

}  // namespace vx

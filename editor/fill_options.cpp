/*
 * Asks what to fill, reduces the answer to a FillRule, and applies it to a rectangle of the
 * current page. The rule says which attribute bits survive, which are set, and whether the
 * character is replaced. One of three loops then runs: plain cells in Normal mode, newly recorded
 * characters in Animator mode, or new colours for cells already recorded.
 */
#include "editor/fill_options.h"

#include <algorithm>
#include <string>

#include "picture/animation_buffer.h"
#include "display/layers.h"
#include "editor/editor.h"
#include "editor/fill_character.h"
#include "editor/page_edit.h"
#include "editor/recorded_colours.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

// 143 is 128 (blink) + 15 (foreground); with the background's 112 it makes up all 255 bits of an
// attribute.
constexpr Attribute kForegroundAndBlink = 143;
constexpr Attribute kBackground = 112;
constexpr Attribute kEverything = 255;

// The sum cannot carry, because fillRule never sets a bit that it also keeps. Option F with
// current colour 79 on a cell of 30: 30 & 112 = 16, 79 & 143 = 15, result 31.
Attribute filled(const FillRule& rule, Attribute attribute) {
  return static_cast<Attribute>((attribute & rule.keepMask) + rule.setBits);
}

Cell filledCell(const FillRule& rule, Cell cell, std::uint8_t character) {
  return makeCell(rule.writesCharacter ? character : cellCharacter(cell), filled(rule, cellAttribute(cell)));
}

// Normal mode: every cell, row by row; rows below the editable area change unseen.
void fillCells(Editor& e, const FillRule& rule, std::uint8_t character, const CellRect& r) {
  const PageEdit edit = pageEdit(e);
  const Page& page = currentPageImage(e.pages);
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x)
      putCell(edit, x, y, filledCell(rule, cellAt(page, x, y), character), Recording::Never);
}

// Animator mode, characters: column by column, each cell recorded, until the recording
// is full; the cells after that keep what they were.
void fillRecordedCharacters(Editor& e, const FillRule& rule, std::uint8_t character, const CellRect& r) {
  const PageEdit edit = pageEdit(e);
  const Page& page = currentPageImage(e.pages);
  for (int x = r.left; x <= r.right; ++x)
    for (int y = r.top; y <= r.bottom; ++y) {
      // Tested before each cell, so a recording with no room left is never asked to take another.
      if (e.animation.used >= e.animation.capacity) return;
      putCell(edit, x, y, filledCell(rule, cellAt(page, x, y), character), Recording::Always);
    }
}

// Animator mode, colours only: the recorded cells and their latest records.
void fillRecordedColours(Editor& e, const FillRule& rule, const CellRect& r) {
  const PageEdit edit = pageEdit(e);
  const LatestChanges latest = latestChanges(e.animation, e.pages.currentPage);
  const Page& page = currentPageImage(e.pages);
  for (int x = r.left; x <= r.right; ++x)
    for (int y = r.top; y <= r.bottom; ++y) {
      // 0 means the cell has no record on this page, and its colours are left alone.
      const int n = latestChangeAt(latest, x, y);
      if (n != 0) recolourRecordedCell(edit, n, x, y, filled(rule, cellAttribute(cellAt(page, x, y))));
    }
}

}  // namespace

// 'U' takes the colour found at the saved cursor position, the others the current colours. 'C'
// keeps all attribute bits and sets none, so just the character changes.
FillRule fillRule(std::uint8_t option, Attribute current, Attribute used) {
  switch (option) {
    case 'A': return {0, current, false};
    case 'F': return {kBackground, static_cast<Attribute>(current & kForegroundAndBlink), false};
    case 'K': return {kForegroundAndBlink, static_cast<Attribute>(current & kBackground), false};
    case 'U': return {0, used, false};
    case 'C': return {kEverything, 0, true};
    default: return {0, current, true};  // 'B'
  }
}

bool fillOptions(Editor& e, std::string_view title, int left, int top, int right, int bottom, bool isBlock) {
  e.keys.helpContext = help::FillOptions;
  const std::string prompt =
      std::string(title) + " Fill Options:  ~A~ttribute  ~F~ore  bac~K~  ~U~se  ~C~haracter  ~B~oth  [~ESC~]";
  const std::uint8_t option = askChoice(e.ui, prompt, "AFKUCB\x1b");
  // Esc at either question ends up as kEsc here, so one test below covers both. Options that write
  // no character carry 0, which filledCell ignores.
  const std::uint8_t character = option == kEsc ? kEsc : fillCharPrompt(e, option);
  // Must come before the display is read for 'U', or the highlight's colour could be taken for the
  // cell's own. It also runs on Esc, so a cancelled fill loses the highlight too.
  if (isBlock) refreshRegion(e.pages, e.colours, e.ui.video, left, top, right, std::min(bottom, editRows(e.area)));
  if (character == kEsc) return false;

  const Cell shown = cellAt(e.platform.display.memory, e.loop.savedCursorColumn, e.loop.savedCursorRow);
  const FillRule rule = fillRule(option, composeAttribute(e.colours.currentForeground, e.colours.currentBackground),
                                 cellAttribute(shown));
  // A remembered block that wrapped past an edge is filled as far as the page goes.
  const CellRect r{std::max(left, 1), std::max(top, 1), std::min(right, kColumns), std::min(bottom, kRows)};
  if (!e.animation.animationMode) fillCells(e, rule, character, r);
  else if (rule.writesCharacter) fillRecordedCharacters(e, rule, character, r);
  else fillRecordedColours(e, rule, r);
  // True even if a full recording stopped the fill part way, so the caller still treats the page
  // as changed.
  return true;
}

}  // namespace vx

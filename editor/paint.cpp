#include "editor/paint.h"

#include <array>
#include <vector>

#include "core/text_screen.h"
#include "display/layers.h"
#include "editor/animator/editor_playback.h"
#include "editor/animator/undo_point.h"
#include "editor/editor.h"
#include "editor/fill_character.h"
#include "editor/line_sets.h"
#include "editor/page_edit.h"
#include "editor/recorded_colours.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

constexpr int kNoSeed = -99;  // no seed taken yet on the row above or below

struct Seed {
  int column, row;
};

// The scan-line flood: from the seed, each run of fillable cells is painted left to
// right, and one seed is kept for every run of fillable cells met above and below it.
// The stack grows as far as the flood needs (a page can ask for more seeds than a fixed
// stack holds), so the flood always reaches every connected cell.
template <typename Fillable, typename PaintAt>
void floodFill(Seed start, Fillable fillable, PaintAt paintAt) {
  std::vector<Seed> seeds{start};
  while (!seeds.empty()) {
    auto [x, y] = seeds.back();
    seeds.pop_back();
    if (fillable(x, y))
      while (fillable(x - 1, y)) --x;
    int lastBelow = kNoSeed, lastAbove = kNoSeed;
    while (fillable(x, y)) {
      if (fillable(x, y + 1)) {  // below before above
        if (x - 1 != lastBelow) seeds.push_back({x, y + 1});
        lastBelow = x;
      }
      if (fillable(x, y - 1)) {
        if (x - 1 != lastAbove) seeds.push_back({x, y - 1});
        lastAbove = x;
      }
      paintAt(x, y);
      ++x;
    }
  }
}

}  // namespace

void paint(Editor& e) {
  e.keys.helpContext = help::Paint;
  const std::uint8_t option = askChoice(e.ui, "Paint Options:  ~A~ttribute  ~C~haracter  ~B~oth  [~ESC~]", "ACB\x1b");
  if (option == kEsc) return;
  const std::uint8_t character = fillCharPrompt(e, option);
  if (character == kEsc) return;
  const Attribute attribute = composeAttribute(e.colours.currentForeground, e.colours.currentBackground);
  const Cell newCell = makeCell(character, attribute);
  if (!e.area.fullScreenEditing) showMessage(e.ui, "Painting...", true, kMessageRow);

  const PageEdit edit = pageEdit(e);
  const Page& page = currentPageImage(e.pages);
  const bool recording = e.animation.animationMode;
  // Colours only, in Animator mode: a cell no record changed stays as it is and so stays
  // fillable; visiting each cell once still ends the flood.
  LatestChanges latest{};
  if (recording && option == 'A') latest = latestChanges(e.animation, e.pages.currentPage);
  std::array<bool, kColumns * kRows> visited{};

  auto fillable = [&](int x, int y) {
    if (x < 1 || x > kColumns || y < 1 || y > kRows) return false;
    if (visited[static_cast<std::size_t>((y - 1) * kColumns + x - 1)]) return false;
    const Cell cell = cellAt(page, x, y);
    if (isLineChar(cellCharacter(cell))) return false;
    switch (option) {
      case 'A': return cellAttribute(cell) != attribute;
      case 'C': return cellCharacter(cell) != character;
      default: return cell != newCell;
    }
  };
  auto paintAt = [&](int x, int y) {
    visited[static_cast<std::size_t>((y - 1) * kColumns + x - 1)] = true;
    const Cell cell = cellAt(page, x, y);
    if (option == 'B') {
      putCell(edit, x, y, newCell);
    } else if (option == 'C') {
      putCell(edit, x, y, makeCell(character, cellAttribute(cell)));
    } else if (!recording) {
      putCell(edit, x, y, makeCell(cellCharacter(cell), attribute));
    } else if (const int n = latestChangeAt(latest, x, y); n != 0) {
      recolourRecordedCell(edit, n, x, y, attribute);
    }
  };
  floodFill(Seed{e.area.cursorColumn, e.area.cursorRow}, fillable, paintAt);

  e.animation.replaySpeed = 0;
  if (recording) {
    // The recording wins: whatever it could not hold (a full buffer) goes away again.
    replay(e, e.animation.limit, true);
    refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  }
  takeUndoPoint(e);
  markRowChanged(e.pages);
  clearMessageLine(e.ui);
  closePopup(e.ui);
}

}  // namespace vx

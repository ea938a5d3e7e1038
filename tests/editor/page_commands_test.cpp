// The tab set-up, the crosshair ruler and the page commands (clear, insert and delete
// line, change character) on the real editor, driven by key scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "picture/animation_buffer.h"
#include "display/layers.h"
#include "editor/animator/entry_scan.h"
#include "editor/animator/undo_point.h"
#include "editor/character_sets.h"
#include "editor/page_commands.h"
#include "editor/tab_setup.h"
#include "help/help_contexts.h"
#include "tests/editor_rig.h"
#include "tests/temp_dir.h"
#include "picture/page_writes.h"

namespace vx {
namespace {

using test::EditorRig;
using test::RigSetup;
using test::TempDir;

std::vector<int> stops(const std::string& ruler) {
  std::vector<int> out;
  for (int x = 1; x <= kColumns; ++x)
    if (static_cast<std::uint8_t>(ruler[static_cast<std::size_t>(x - 1)]) == kTabStop) out.push_back(x);
  return out;
}

std::vector<int> every(int first, int step, int last) {
  std::vector<int> out;
  for (int x = first; x <= last; x += step) out.push_back(x);
  return out;
}

// The script moves the cursor to a column with Right keys.
std::string toColumn(int column) {
  std::string keys = "<Home>";
  for (int x = 1; x < column; ++x) keys += "<Right>";
  return keys;
}

TEST(TabSetup, StopsSetClearedErasedResetAndIncremented) {
  struct Case {
    const char* name;
    std::string keys;  // inside the set-up, before Esc
    std::vector<int> stops;
  };
  std::vector<int> incremented = every(10, 10, 80);
  for (int x : every(3, 8, 80)) incremented.push_back(x);
  std::sort(incremented.begin(), incremented.end());
  incremented.erase(std::unique(incremented.begin(), incremented.end()), incremented.end());
  const Case cases[] = {
      {"erase", "E", {}},
      {"erase then reset", "Er", every(10, 10, 80)},
      {"set and clear in either case", "<Right><Right>s<End>C", {3, 10, 20, 30, 40, 50, 60, 70}},
      {"increment 8 from column 3 keeps the old stops", "<Right><Right>I8<Enter>", incremented},
      {"increment at column 80 offers 1-0; 0 changes nothing", "<End>I0<Enter>", every(10, 10, 80)},
      {"increment past the range beeps and asks again", "<Home>I99<Enter>40<Enter>", {1, 10, 20, 30, 40, 41, 50, 60, 70, 80}},
      {"Tab walks the stops; other keys change nothing", "E<Right>S<Home><Tab>S<Up><PgDn>x", {2}},
      {"the mouse moves along the ruler row", "E<Mouse:30,10>S", {30}},
      // The pop-up stands above the ruler row the pointer is held to; afterwards it is held again.
      {"the right button's pop-up chooses by mouse", "<End><Click:R><Mouse:6,7><Click:R><Mouse:30,10>C", {10, 20, 40, 50, 60, 70}},
      {"the right button's pop-up chooses by key", "<End><Click:R><Down><Enter>", every(10, 10, 70)},
  };
  for (const Case& c : cases) {
    EditorRig rig = EditorRig::run("<Down><Right><Alt-T><Home>" + c.keys + "<Esc>");
    EXPECT_EQ(stops(rig.e().loop.ruler), c.stops) << c.name;
    // The cursor and the screen are back as they were.
    EXPECT_EQ(rig.e().area.cursorColumn, 2) << c.name;
    EXPECT_EQ(rig.e().area.cursorRow, 2) << c.name;
    EXPECT_EQ(rig.screenText(25, 1, 9), "( 2, 2)  ") << c.name;
  }
}

TEST(TabSetup, ShowsTheRulerAndTheOptions) {
  // The script ends inside the set-up: End, Home, Tab to 10, then to 11.
  EditorRig rig = EditorRig::run("<Alt-T><End><Right><Home><Tab><Right><Right><Left>");
  std::string ruler;
  for (int x = 1; x <= kColumns; ++x) ruler += static_cast<char>(x % 10 == 0 ? kTabStop : kNoTabStop);
  EXPECT_EQ(rig.screenText(24), ruler);
  EXPECT_EQ(rig.screenText(25, 1, 73),
            "(11)   Move using \x1b\x1a Arrows.   Set  Clear  Reset  Erase  Increment  [ESC]");
  EXPECT_EQ(rig.screenText(25, 74, 7), std::string(7, ' '));
  EXPECT_EQ(rig.screenAttr(2, 25), rig.e().ui.scheme[slot::StatusPosition]);
  EXPECT_EQ(rig.display().cursorColumn, 11);
  EXPECT_EQ(rig.display().cursorRow, 24);
  EXPECT_EQ(rig.e().keys.helpContext, help::TabSetup);

  EditorRig increment = EditorRig::run("<Alt-T><End>I");
  EXPECT_EQ(increment.screenText(25, 1, 23), "Enter Increment (1-0): ");
}

TEST(TabSetup, TabKeyFollowsTheStops) {
  struct Case {
    int from, to;
  };
  // The default stops: 75 goes to 80, and 80 wraps to column 1 rather than the first stop.
  for (const Case c : {Case{1, 10}, Case{75, 80}, Case{80, 1}}) {
    EditorRig rig = EditorRig::run(toColumn(c.from) + "<Tab>");
    EXPECT_EQ(rig.e().area.cursorColumn, c.to) << c.from;
  }
}

TEST(Ruler, CrosshairThroughTheCursor) {
  EditorRig rig = EditorRig::run("<Right><Right><Down><Alt-N>");
  std::string guide = "\x10-\x04-";
  for (int ten = 1; ten <= 8; ++ten) guide += "+----" + std::to_string(ten) + "----";
  guide = guide.substr(0, kColumns - 1) + "\x11";
  EXPECT_EQ(rig.screenText(2), guide);
  std::string column;
  for (int row = 1; row <= kNormalEditRows; ++row) column += rig.screenText(row, 3, 1);
  std::string vertical = std::string("\x1f|||+||||1||||+||||2||||").substr(0, kNormalEditRows);
  vertical[1] = '\x04';   // the cursor
  vertical.back() = '\x1e';
  EXPECT_EQ(column, vertical);
  EXPECT_EQ(rig.screenAttr(2, 2), rig.e().ui.scheme[slot::Ruler]);
  EXPECT_EQ(rig.screenText(24, 1, 24), "Move using Arrow Keys.  ");

  struct Case {
    const char* keys;
    int column, row;
  };
  const Case cases[] = {
      {"<Right><Down><Enter>", 4, 3},
      {"<Right><Down><Esc>", 3, 2},
      {"<End><Right><PgDn><Down><Enter>", 80, 23},  // no wrap
      {"<Home><PgUp><Left><Up><Enter>", 1, 1},
      {"<Mouse:40,10><Click:L>", 40, 10},
      {"x<F1><Enter>", 3, 2},  // beep, and stay
  };
  for (const Case& c : cases) {
    EditorRig r = EditorRig::run(std::string("<Right><Right><Down><Alt-N>") + c.keys);
    EXPECT_EQ(r.e().area.cursorColumn, c.column) << c.keys;
    EXPECT_EQ(r.e().area.cursorRow, c.row) << c.keys;
    EXPECT_EQ(r.screenText(2, 1, 5), "     ") << c.keys;  // the crosshair is gone
  }
}

// Rows 1-25 of page 1 are labelled "r1".."r25" in column 1 after start-up, put there
// without a keystroke (so nothing is unsaved); then `more`, then the script.
EditorRig labelled(const std::string& keys, const std::function<void(Editor&)>& more = {}) {
  EditorRig rig(keys);
  Editor& e = rig.e();
  for (int row = 1; row <= kRows; ++row) {
    const std::string label = "r" + std::to_string(row);
    for (std::size_t i = 0; i < label.size(); ++i)
      setCellAt(writablePage(e.pages, 1), 1 + static_cast<int>(i), row, makeCell(static_cast<std::uint8_t>(label[i]), 0x07));
  }
  snapshotPages(e.pages, true);
  if (more) more(e);
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  rig.runLoop();
  return rig;
}

std::string labelOf(const EditorRig& rig, int row) {
  std::string s;
  for (int x = 1; x <= 3; ++x) s += static_cast<char>(rig.pageChar(x, row));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(PageCommands, InsertAndDeleteLineMoveEveryRowOfThePage) {
  struct Case {
    const char* keys;
    std::vector<std::pair<int, std::string>> rows;  // row, label expected there
  };
  const Case cases[] = {
      {"<Alt-I>", {{1, ""}, {2, "r1"}, {25, "r24"}}},                       // row 25 is lost
      {"<Down><Alt-Y>", {{1, "r1"}, {2, "r3"}, {24, "r25"}, {25, ""}}},
      // Only 23 rows are editable, yet rows 24 and 25 move up too.
      {"<PgDn><Alt-Y>", {{22, "r22"}, {23, "r24"}, {24, "r25"}, {25, ""}}},
      {"<PgDn><Alt-I>", {{23, ""}, {24, "r23"}, {25, "r24"}}},
  };
  for (const Case& c : cases) {
    EditorRig rig = labelled(c.keys);
    for (const auto& [row, label] : c.rows) EXPECT_EQ(labelOf(rig, row), label) << c.keys << " row " << row;
    EXPECT_FALSE(rig.e().pages.pageSaved[0]) << c.keys;
    // The change is the new restore point: Alt-R has nothing to put back.
    EXPECT_EQ(rig.page(), restoreCopy(rig.e().pages, 1)) << c.keys;
  }
  // The new blank row takes the clear colour.
  EditorRig rig = labelled("<Alt-I>", [](Editor& e) { e.colours.clearBackground = 4; });
  EXPECT_EQ(rig.pageAttr(1, 1), composeAttribute(15, 4));
  EXPECT_EQ(rig.screenText(2, 1, 2), "r1");
}

TEST(PageCommands, ClearPageAnswers) {
  struct Case {
    const char* name;
    const char* keys;
    bool cleared;
    std::string message;
  };
  const Case cases[] = {
      {"N keeps the page", "AB<Alt-C>N", false, ""},
      {"Esc keeps the page", "AB<Alt-C><Esc>", false, ""},
      {"Y, then no to saving", "AB<Alt-C>YN", true, ""},
      {"Enter is Y", "AB<Alt-C><Enter>N", true, ""},
      {"A, then really, then no to saving", "AB<Alt-C>AYN", true, ""},
      {"A, but not really", "AB<Alt-C>AN", false, ""},
      // Yes to saving and the save abandoned: the unsaved work stays.
      {"save abandoned", "AB<Alt-C>YY<Esc>", false, ""},
      {"saved, then cleared", "AB<Alt-C>YYBKEEP<Enter>", true, "KEEP.BIN saved"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RigSetup setup{.homeDirectory = dir.path.string(), .workDirectory = dir.path.string()};
    EditorRig rig = EditorRig::run(c.keys, setup);
    EXPECT_EQ(rig.pageChar(1, 1), c.cleared ? ' ' : 'A') << c.name;
    EXPECT_EQ(rig.screenText(1, 1, 2), c.cleared ? "  " : "AB") << c.name;
    EXPECT_EQ(rig.e().pages.pageSaved[0], c.cleared) << c.name;
    EXPECT_EQ(rig.message(), c.message) << c.name;
  }
}

TEST(PageCommands, ClearPageOnAnUnchangedPageDoesNotOfferToSave) {
  EditorRig rig = labelled("<Alt-C>YX");
  EXPECT_EQ(labelOf(rig, 1), "X");
  EXPECT_EQ(labelOf(rig, 25), "");

  // The blank cells take the clear colour; other pages stay unless all are cleared.
  auto otherPage = [](Editor& e) {
    setCellAt(writablePage(e.pages, 2), 5, 5, makeCell('P', 7));
    e.colours.clearBackground = 2;
  };
  EditorRig one = labelled("<Alt-C>Y", otherPage);
  EXPECT_EQ(one.pageAttr(40, 12), composeAttribute(15, 2));
  EXPECT_EQ(cellCharacter(one.pageCell(2, 5, 5)), 'P');
  EditorRig all = labelled("<Alt-C>AY", otherPage);
  EXPECT_EQ(all.pageCell(2, 5, 5), makeCell(' ', composeAttribute(15, 2)));
  EXPECT_EQ(labelOf(all, 1), "");
}

// Animator mode entered as the Animator options do, the present picture scanned in.
EditorRig animator(const std::string& keys, RigSetup setup = {}) {
  EditorRig rig("T" + keys, std::move(setup));
  Editor& e = rig.e();
  entryScan(e, ScanRect{1, 1, kColumns, kRows});
  e.animation.animationMode = true;
  takeUndoPoint(e);
  rig.runLoop();
  return rig;
}

TEST(PageCommands, ClearInAnimatorModeDropsTheRecords) {
  EditorRig page = animator("AB<Alt-C>YN");
  EXPECT_EQ(page.e().animation.limit, 0);
  EditorRig all = animator("AB<Alt-C>AYN<Alt-R>");
  EXPECT_EQ(all.e().animation.used, 0);
  EXPECT_EQ(all.pageChar(1, 1), ' ');  // Restore Current Line brings nothing back
}

TEST(PageCommands, ChangeCharacterRewritesTheLatestRecord) {
  EditorRig rig = animator("AB<Left><Alt-W><Ctrl-Right>X");
  EXPECT_EQ(rig.pageCell(1, 2, 1), makeCell('X', composeAttribute(15, 1)));
  const AnimationBuffer& b = rig.e().animation;
  ASSERT_EQ(b.limit, 2);
  EXPECT_EQ(b.record(2).what, makeCell('X', composeAttribute(15, 1)));
  EXPECT_EQ(rig.e().keys.helpContext, help::Editing);

  struct Case {
    const char* keys;
    int beeps;
    std::uint8_t character;  // at (1, 1) afterwards
  };
  const Case cases[] = {
      {"A<Alt-W>", 1, 'A'},                 // nothing recorded at column 2
      {"A<Left><Alt-W><Esc>", 0, 'A'},
      // Enter and Tab are refused; F1 gives the first character of set 1.
      {"A<Left><Alt-W><Enter><Tab><F1>", 2, characterSet(1)[0]},
  };
  for (const Case& c : cases) {
    EditorRig r = animator(c.keys);
    EXPECT_EQ(r.beeps(), c.beeps) << c.keys;
    EXPECT_EQ(r.pageChar(1, 1), c.character) << c.keys;
  }
}

}  // namespace
}  // namespace vx

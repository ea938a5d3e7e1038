// The block operations driven through the real editor by key scripts: marking, the
// Block Options, the floating copy and move with their stamps, page changes and Under
// mode, delete, erase, load and save, and in Animator mode the recording they leave.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/animator/editor_playback.h"
#include "temp_dir.h"
#include "tests/editor_rig.h"

namespace vx {
namespace {

using test::EditorRig;
using test::textOf;

std::string repeat(const std::string& key, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += key;
  return s;
}

// The cursor from anywhere to (column, row).
std::string to(int column, int row) { return "<Ctrl-PgUp>" + repeat("<Right>", column - 1) + repeat("<Down>", row - 1); }

// Alt-B with both corners set from the keyboard: the Block Options prompt waits.
std::string mark(const CellRect& b) {
  return to(b.left, b.top) + "<Alt-B> " + repeat("<Right>", b.right - b.left) + repeat("<Down>", b.bottom - b.top) + " ";
}

// The editor past start-up; setup runs on it before the script's keys are handled.
EditorRig edit(const std::string& keys, const std::function<void(EditorRig&)>& setup = {}) {
  EditorRig rig(keys);
  if (setup) setup(rig);
  rig.runLoop();
  return rig;
}

EditorRig animatorEdit(const std::string& keys) {
  return edit(keys, [](EditorRig& rig) { rig.e().animation.animationMode = true; });
}

std::string pageText(const EditorRig& rig, int page, int column, int row, int length) {
  return textOf(pageImage(rig.editor->pages, page), row, column, length);
}

// The rule of Animator mode: the records up to the limit, replayed onto blank pages,
// give the pages as they are.
void expectRecordingGivesThePages(EditorRig& rig, const std::string& label) {
  Editor& e = rig.e();
  const std::vector<Page> present = e.pages.pages;
  silentReplay(e, e.animation.limit, true);
  for (int n = 1; n <= e.pages.pageCount; ++n) {
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const Cell want = cellAt(present[static_cast<std::size_t>(n - 1)], column, row);
        const Cell got = cellAt(pageImage(e.pages, n), column, row);
        if (want != got) {
          ADD_FAILURE() << label << ": page " << n << " (" << column << "," << row << ") holds " << std::hex << want
                        << " but the replay gives " << got;
          return;
        }
      }
    }
  }
}

struct Expect {
  int page, column, row;
  std::string text;
};

void expectTexts(const EditorRig& rig, const std::vector<Expect>& expects, const std::string& label) {
  for (const Expect& x : expects)
    EXPECT_EQ(pageText(rig, x.page, x.column, x.row, static_cast<int>(x.text.size())), x.text)
        << label << " at page " << x.page << " (" << x.column << "," << x.row << ")";
}

TEST(BlockOperations, CopyAndMoveWrapAtThePageEdges) {
  // A 10 x 2 block at the top left; the editable rows are 1-23.
  const std::string setup = to(1, 1) + "0123456789" + to(1, 2) + "abcdefghij" + mark({1, 1, 10, 2});
  const std::string blank(10, ' ');
  struct Case {
    std::string keys;
    std::vector<Expect> expects;
    CellRect marked;  // where the marked block is afterwards
  };
  const Case cases[] = {
      {"M" + repeat("<Right>", 74) + "<Enter>",
       {{1, 75, 1, "012345"}, {1, 1, 1, "6789      "}, {1, 75, 2, "abcdef"}, {1, 1, 2, "ghij      "}},
       {75, 1, 80, 2}},  // what lies inside the page
      {"C" + repeat("<Right>", 74) + "<Enter>", {{1, 75, 1, "012345"}, {1, 1, 1, "6789456789"}}, {75, 1, 80, 2}},
      {"M<PgDn><Down><Enter>", {{1, 1, 23, "0123456789"}, {1, 1, 1, "abcdefghij"}, {1, 1, 2, blank}}, {1, 23, 10, 23}},
      {"C<Up><Enter>", {{1, 1, 23, "0123456789"}, {1, 1, 1, "abcdefghij"}, {1, 1, 2, "abcdefghij"}}, {1, 23, 10, 23}},
      {"M<End><PgDn><Enter>", {{1, 71, 22, "0123456789"}, {1, 71, 23, "abcdefghij"}, {1, 1, 1, blank}}, {71, 22, 80, 23}},
      {"m<End><PgDn><Home><PgUp><Enter>", {{1, 1, 1, "0123456789"}, {1, 1, 2, "abcdefghij"}}, {1, 1, 10, 2}},
      {"MU<Right><Enter>", {{1, 1, 1, " 0123456789"}}, {1, 1, 10, 2}},  // Under leaves the mark
  };
  for (const Case& c : cases) {
    EditorRig rig = edit(setup + c.keys);
    expectTexts(rig, c.expects, c.keys);
    EXPECT_EQ(rig.e().loop.markedBlock, c.marked) << c.keys;
  }
}

TEST(BlockOperations, UnderLandsOnlyOnEmptyCells) {
  // Row 3 before the copy: cells that are empty whatever their foreground or blink,
  // and cells that are not: a word, a coloured background, a solid space.
  struct Place {
    std::uint8_t character;
    Attribute attribute;
    char expect;
  };
  const Place row3[] = {{' ', 0x0C, 'A'}, {'W', 0x07, 'W'}, {' ', 0x10, ' '},          {kSolidSpace, 0x07, '\xff'},
                        {0, 0x07, 'E'},   {' ', 0x8F, 'F'}, {'X', 0x07, 'X'},          {' ', 0x07, 'H'}};
  EditorRig rig = edit(to(1, 1) + "ABCDEFGH" + mark({1, 1, 8, 1}) + "CU<Down><Down><Enter>", [&](EditorRig& r) {
    for (int x = 1; x <= 8; ++x) r.put(1, x, 3, row3[x - 1].character, row3[x - 1].attribute);
  });
  for (int x = 1; x <= 8; ++x) {
    EXPECT_EQ(static_cast<char>(rig.pageChar(x, 3)), row3[x - 1].expect) << "column " << x;
    if (row3[x - 1].expect != static_cast<char>(row3[x - 1].character)) {
      EXPECT_EQ(rig.pageAttr(x, 3), 0x0F) << "a landed cell keeps its own colours, column " << x;
    }
  }
  EXPECT_EQ(rig.pageAttr(3, 3), 0x10);
  EXPECT_EQ(pageText(rig, 1, 1, 1, 8), "ABCDEFGH");
}

TEST(BlockOperations, StampsLeaveCopiesAndTheBlockFloatsHighlighted) {
  const std::string setup = to(1, 1) + "ABC" + mark({1, 1, 3, 1});
  const std::string path = repeat("<Right>", 5) + "S" + repeat("<Right>", 5) + "<Enter>";
  EXPECT_EQ(pageText(edit(setup + "C" + path), 1, 1, 1, 13), "ABC  ABC  ABC");
  EXPECT_EQ(pageText(edit(setup + "M" + path), 1, 1, 1, 13), "     ABC  ABC");

  // While it floats the block shows (and the page holds) the marking's swapped
  // colours; the cells laid down carry their own.
  EditorRig floating = edit(setup + "M<Right><Right><Right>");
  EXPECT_EQ(floating.screenAttr(4, 1), 0x78);
  EXPECT_EQ(floating.screenText(24).substr(0, 13), "Move Block - ");
  EXPECT_EQ(floating.screenText(24, 76, 5), "Above");
  EXPECT_EQ(floating.screenText(25, 1, 7), "( 4, 1)");
  EditorRig laid = edit(setup + "M<Right><Right><Right><Enter>");
  EXPECT_EQ(laid.pageAttr(4, 1), 0x0F);
  EXPECT_EQ(laid.screenAttr(4, 1), 0x0F);
}

TEST(BlockOperations, EscPutsEveryTouchedPageBack) {
  // Move, stamp on page 1, change to page 2, stamp there, then Esc.
  const std::string keys = to(1, 1) + "ABC" + mark({1, 1, 3, 1}) + "M" + repeat("<Right>", 10) + "SE2<Down><Down>S<Esc>";
  for (const bool animator : {false, true}) {
    EditorRig rig = edit(keys, [&](EditorRig& r) {
      r.e().animation.animationMode = animator;
      r.put(2, 5, 5, 'x', 0x07);
    });
    const std::string label = animator ? "Animator" : "Normal";
    EXPECT_EQ(pageText(rig, 1, 1, 1, 16), "ABC             ") << label;
    EXPECT_EQ(pageText(rig, 2, 1, 3, 16), std::string(16, ' ')) << label;
    EXPECT_EQ(pageText(rig, 2, 5, 5, 1), "x") << label;
    if (animator) {
      EXPECT_EQ(rig.e().animation.limit, 3);
      EXPECT_EQ(rig.e().animation.used, 3);
    }
  }
}

TEST(BlockOperations, MoveOntoAnotherPage) {
  EditorRig rig = edit(to(1, 1) + "ABC" + mark({1, 1, 3, 1}) + "ME2" + repeat("<Right>", 5) + "<Enter>");
  EXPECT_EQ(rig.e().pages.currentPage, 2);
  EXPECT_EQ(pageText(rig, 1, 1, 1, 3), "   ");  // the hole stays on the origin page
  EXPECT_EQ(pageText(rig, 2, 1, 1, 9), "     ABC ");
  EXPECT_EQ(rig.screenText(25, 26, 6), "Page:2");
}

TEST(BlockOperations, DeleteShiftsTheRestOfTheRowAndEraseBlanks) {
  // Rows 1 and 2 hold ten letters and a Z in column 80.
  const std::string setup = to(1, 1) + "ABCDEFGHIJ" + to(80, 1) + "Z" + to(1, 2) + "abcdefghij" + to(80, 2) + "z";
  struct Case {
    std::string keys;
    std::string row1, row2;  // columns 1-10 and 77-80
  };
  const Case cases[] = {
      {mark({3, 1, 4, 2}) + "D", "ABEFGHIJ  " " Z  ", "abefghij  " " z  "},
      {mark({3, 1, 4, 2}) + "e", "AB  EFGHIJ" "   Z", "ab  efghij" "   z"},
      {mark({78, 1, 80, 1}) + "D", "ABCDEFGHIJ" "    ", "abcdefghij" "   z"},  // nothing to shift: erase
  };
  for (const Case& c : cases) {
    EditorRig rig = edit(setup + c.keys);
    EXPECT_EQ(pageText(rig, 1, 1, 1, 10) + pageText(rig, 1, 77, 1, 4), c.row1) << c.keys;
    EXPECT_EQ(pageText(rig, 1, 1, 2, 10) + pageText(rig, 1, 77, 2, 4), c.row2) << c.keys;
    EXPECT_FALSE(rig.e().pages.pageSaved[0]) << c.keys;
  }
}

TEST(BlockOperations, SaveWritesTheBlockAlone) {
  test::TempDir dir;
  const test::RigSetup inDir{.homeDirectory = dir.path.string(), .workDirectory = dir.path.string()};
  const std::string setup = to(1, 1) + "ABC" + to(1, 2) + "DEF" + to(10, 10) + "Q" + mark({1, 1, 3, 2});

  EditorRig binary = EditorRig::run(setup + "SBBLK<Enter>", inDir);
  EXPECT_EQ(binary.message(), "BLK.BIN saved.  Block Width is 3 characters.");
  EXPECT_EQ(dir.read("BLK.BIN"), std::string("A\x0F" "B\x0F" "C\x0F" "D\x0F" "E\x0F" "F\x0F", 12));
  EXPECT_EQ(binary.screenText(10, 10, 1), "Q") << "the page is shown again";

  EditorRig ansi = EditorRig::run(setup + "SA<Enter><Enter><Enter>BLK<Enter>", inDir);
  EXPECT_TRUE(ansi.message().starts_with("BLK.ANS saved using ")) << ansi.message();
  const std::string text = dir.read("BLK.ANS");
  EXPECT_NE(text.find("ABC"), std::string::npos);
  EXPECT_NE(text.find("DEF"), std::string::npos);
  EXPECT_EQ(text.find('Q'), std::string::npos);
}

TEST(BlockOperations, LoadTakesTheWindowOfAScreenFile) {
  test::TempDir dir;
  dir.write("PIC.ANS", "\x1b[2;5HHELLO there");
  const test::RigSetup inDir{.homeDirectory = dir.path.string(), .workDirectory = dir.path.string()};
  const std::string setup = to(1, 1) + "abcde" + mark({1, 1, 5, 1}) + "LPIC<Enter>";
  struct Case {
    std::string keys;
    std::string row1;
  };
  const Case cases[] = {
      {"<Down>" + repeat("<Right>", 4) + "<Enter>", "HELLO"},
      {"<Down>" + repeat("<Right>", 4) + "<Esc>", "abcde"},
      // Clamped at the edges, not wrapped: row 25 is as far down as a window of one row goes.
      {"<PgDn><Down><Down>" + repeat("<Up>", 23) + "<End><Right>" + repeat("<Left>", 71) + "<Enter>", "HELLO"},
      {"x<Down>" + repeat("<Right>", 4) + "<Enter>", "HELLO"},  // a refused key beeps and goes on
  };
  for (const Case& c : cases) {
    EditorRig rig = EditorRig::run(setup + c.keys, inDir);
    EXPECT_EQ(pageText(rig, 1, 1, 1, 5), c.row1) << c.keys;
    EXPECT_EQ(rig.screenText(1, 1, 5), c.row1) << c.keys;
  }
  dir.write("PIC.VX", "not really");
  EditorRig vexilon = EditorRig::run(to(1, 1) + "abcde" + mark({1, 1, 5, 1}) + "LPIC.VX<Enter>", inDir);
  EXPECT_EQ(vexilon.message(), "Cannot Block Load a Vexilon file.");
  EXPECT_EQ(pageText(vexilon, 1, 1, 1, 5), "abcde");
}

// The instructions show as the window first appears, not only after a refused key.
TEST(BlockOperations, LoadShowsItsInstructionsAtOnce) {
  test::TempDir dir;
  dir.write("PIC.ANS", "HELLO");
  const test::RigSetup inDir{.homeDirectory = dir.path.string(), .workDirectory = dir.path.string()};
  EditorRig rig = EditorRig::run(to(1, 1) + "abcde" + mark({1, 1, 5, 1}) + "LPIC<Enter>", inDir);
  bool shown = false;
  for (int row = 1; row <= kRows; ++row) shown = shown || rig.screenText(row).find("Move Block using Arrows") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST(BlockOperations, OptionsPromptByMode) {
  const std::string normal = "Block Options:  Copy  Move  Fill  Text  Delete  Erase  Load  Save  [ESC]";
  const std::string animator = "Block Options:  Copy  Move  Fill  Text  Delete  Erase  Rescan  [ESC]";
  EXPECT_EQ(edit(mark({2, 2, 4, 4})).screenText(24).substr(0, normal.size()), normal);
  EXPECT_EQ(animatorEdit(mark({2, 2, 4, 4})).screenText(24).substr(0, animator.size()), animator);
  EXPECT_EQ(edit(mark({2, 2, 4, 4})).e().keys.helpContext, 4);
  EXPECT_EQ(edit(mark({2, 2, 4, 4}) + "C").e().keys.helpContext, 5);

  // Corners the wrong way round give no block: nothing is asked and nothing changes.
  EditorRig wrong = edit(to(1, 1) + "abc" + to(5, 5) + "<Alt-B> <Up><Left> ");
  EXPECT_EQ(wrong.screenText(24).find("Block Options"), std::string::npos);
  EXPECT_EQ(pageText(wrong, 1, 1, 1, 3), "abc");
  // Esc at the prompt: the highlight goes, the page stays saved.
  EditorRig escaped = edit(mark({2, 2, 4, 4}) + "<Esc>");
  EXPECT_TRUE(escaped.e().pages.pageSaved[0]);
  EXPECT_EQ(escaped.screenAttr(2, 2), 0x0F);
}

TEST(BlockOperations, MouseDragMarksAndMovesTheBlock) {
  const std::string drag = to(1, 1) + "ABC" + "<Mouse:1,1><Down:L><Mouse:3,1><Up:L>M<Mouse:20,10>";
  for (const std::string drop : {"<Enter>", "<Click:L>"}) {
    EditorRig rig = edit(drag + drop);
    EXPECT_EQ(rig.e().loop.markedBlock, (CellRect{20, 10, 22, 10})) << drop;
    EXPECT_EQ(pageText(rig, 1, 1, 1, 3), "   ") << drop;
    EXPECT_EQ(pageText(rig, 1, 20, 10, 3), "ABC") << drop;
  }
}

// Animator mode: after each of these the records replay into the pages as they are.
TEST(BlockOperations, RecordingFollowsEveryBlockOperation) {
  const std::string abc = to(1, 1) + "ABC" + mark({1, 1, 3, 1});
  const std::string cases[] = {
      // Above a cell recorded after the block's own: the block must still win.
      to(10, 1) + "X" + to(20, 1) + "Y" + mark({10, 1, 10, 1}) + "M" + repeat("<Right>", 10) + "<Enter>",
      // Under: A lands on the empty cell, B finds Q and is lost with the hole.
      to(1, 1) + "AB" + to(11, 1) + "Q" + mark({1, 1, 2, 1}) + "MU" + repeat("<Right>", 9) + "<Enter>",
      // Wrapping below the last editable row lands on row 1, not on row 24.
      to(1, 22) + "P" + to(1, 23) + "Q" + mark({1, 22, 1, 23}) + "M<Down><Enter>",
      abc + "ME2" + repeat("<Right>", 5) + "<Enter>",
      abc + "M<Right><Enter>",
      abc + "M" + repeat("<Right>", 4) + "S<Down>UE3<Enter>",
      abc + "C<Down>SE2S<Right>U<Enter>",
      abc + "M<Right>S<Esc>",
      // Marked without leaving the row typed on: Esc keeps what was typed, records too.
      "ABC<Alt-B><Left><Left><Left> <Right><Right> M<Right><Esc>",
      to(1, 1) + "ABCDEF" + mark({2, 1, 3, 1}) + "D",
      to(1, 1) + "ABCDEF" + mark({2, 1, 3, 1}) + "E",
      to(1, 1) + "ABCDEF" + mark({2, 1, 3, 1}) + "RB",  // rescan from the bottom
  };
  for (const std::string& keys : cases) {
    EditorRig rig = animatorEdit(keys);
    expectRecordingGivesThePages(rig, keys);
  }
}

// Random block operations in Animator mode, with typing, page changes, stamps, Under
// and Esc on the way: the recording keeps replaying into the pages.
TEST(BlockOperations, RandomBlockOperationsKeepTheRecordingInStep) {
  std::mt19937 random(20261216);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* floatKeys[] = {"<Left>", "<Right>", "<Up>", "<Down>", "<Home>", "<End>", "<PgUp>",
                             "<PgDn>", "S",       "U",      "T",      "E2",     "E1",    "<Right><Right><Right>"};
  int recorded = 0;
  for (int run = 0; run < 60; ++run) {
    std::string keys;
    for (int op = 0; op < 6; ++op) {
      for (int typed = below(4); typed > 0; --typed)
        keys += to(1 + below(80), 1 + below(23)) + std::string(1 + below(4), static_cast<char>('a' + below(26)));
      if (below(4) == 0) keys += "<Alt-E>" + std::to_string(1 + below(2));
      const int left = 1 + below(80), top = 1 + below(23);
      keys += mark({left, top, left + below(std::min(12, 81 - left)), top + below(std::min(5, 24 - top))});
      const char operation = "CMMDE"[below(5)];
      keys += operation;
      if (operation == 'C' || operation == 'M') {
        for (int k = below(8); k > 0; --k) keys += floatKeys[below(std::size(floatKeys))];
        keys += below(5) == 0 ? "<Esc>" : "<Enter>";
      }
    }
    EditorRig rig = animatorEdit(keys);
    ASSERT_TRUE(rig.platform->scriptEnded()) << keys;
    recorded += rig.e().animation.limit;
    expectRecordingGivesThePages(rig, keys);
  }
  EXPECT_GT(recorded, 0);
}

}  // namespace
}  // namespace vx

// Fill Options, Paint, Global Options and Text Operations on the real editor, their
// questions answered by key scripts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "picture/animation_buffer.h"
#include "display/layers.h"
#include "editor/animator/editor_playback.h"
#include "editor/fill_options.h"
#include "editor/global_options.h"
#include "editor/line_sets.h"
#include "editor/paint.h"
#include "editor/text_operations.h"
#include "tests/editor_rig.h"
#include "tests/maze.h"

namespace vx {
namespace {

using test::EditorRig;

std::string textAt(const EditorRig& rig, int row, int from, int to) {
  std::string s;
  for (int x = from; x <= to; ++x) s += static_cast<char>(rig.pageChar(x, row));
  return s;
}

void write(EditorRig& rig, int column, int row, const std::string& text, Attribute attribute = 0x07) {
  for (std::size_t i = 0; i < text.size(); ++i)
    rig.put(rig.e().pages.currentPage, column + static_cast<int>(i), row, static_cast<std::uint8_t>(text[i]), attribute);
}

TEST(FillOptions, EachRuleOnABlock) {
  struct Case {
    const char* keys;
    Cell inside;
  };
  // Pen 4 on 0 (attribute 0x04); the block is (3,2)-(5,3) of cells 'q' in 0x1E; the
  // saved cursor (1,1) shows 'u' in 0x5A.
  const Case cases[] = {
      {"A", makeCell('q', 0x04)},
      {"F", makeCell('q', 0x14)},  // blue background kept, red foreground taken
      {"K", makeCell('q', 0x0E)},
      {"U", makeCell('q', 0x5A)},
      {"Cx", makeCell('x', 0x1E)},
      {"B<F1>", makeCell(218, 0x04)},     // a function-key character of set 1
      {"B<Shift-Space>", makeCell(255, 0x04)},
      {"C<Enter><Tab>z", makeCell('z', 0x1E)},  // refused keys beep and are passed by
  };
  for (const Case& c : cases) {
    EditorRig rig(c.keys);
    Editor& e = rig.e();
    e.colours.currentForeground = 4;
    for (int y = 1; y <= 4; ++y) write(rig, 1, y, "qqqqqq", 0x1E);
    rig.put(1, 1, 1, 'u', 0x5A);
    refreshScreen(e.pages, e.colours, e.area, e.ui.video);
    e.loop.savedCursorColumn = e.loop.savedCursorRow = 1;
    EXPECT_TRUE(fillOptions(e, "Block", 3, 2, 5, 3, true)) << c.keys;
    for (int y = 1; y <= 4; ++y)
      for (int x = 2; x <= 6; ++x) {
        const bool inside = x >= 3 && x <= 5 && y >= 2 && y <= 3;
        EXPECT_EQ(rig.pageCell(1, x, y), inside ? c.inside : makeCell(x == 1 && y == 1 ? 'u' : 'q', 0x1E))
            << c.keys << " at " << x << "," << y;
      }
  }
  EditorRig esc("C<Esc>");
  EXPECT_FALSE(fillOptions(esc.e(), "Block", 1, 1, 5, 5, true));
  EXPECT_EQ(esc.pageChar(1, 1), ' ');
}

TEST(GlobalOptions, FillReachesTheRowsBelowTheEditableArea) {
  EditorRig rig = EditorRig::run("<Alt-G>FB#");
  for (int y : {1, 23, 24, 25}) EXPECT_EQ(rig.pageChar(80, y), '#') << y;
  EXPECT_NE(rig.screenText(24, 80, 1), "#");  // the message and status lines stay
}

// Line characters as walls: a box of single lines, optionally with a gap.
void drawBox(EditorRig& rig, int left, int top, int right, int bottom, bool gap) {
  for (int x = left; x <= right; ++x) {
    rig.put(1, x, top, 196);
    rig.put(1, x, bottom, 196);
  }
  for (int y = top; y <= bottom; ++y) {
    rig.put(1, left, y, 179);
    rig.put(1, right, y, 179);
  }
  if (gap) rig.put(1, right, (top + bottom) / 2, ' ');
}

TEST(Paint, LineCharactersAreWalls) {
  for (bool gap : {false, true}) {
    EditorRig rig("<Alt-P>B*");
    drawBox(rig, 10, 5, 20, 10, gap);
    rig.e().area.cursorColumn = 15;
    rig.e().area.cursorRow = 7;
    rig.runLoop();
    EXPECT_EQ(rig.pageChar(11, 6), '*');
    EXPECT_EQ(rig.pageChar(19, 9), '*');
    EXPECT_EQ(rig.pageChar(10, 7), 179);  // the walls stay
    EXPECT_EQ(rig.pageChar(1, 1), gap ? '*' : ' ') << gap;
    EXPECT_EQ(rig.pageChar(80, 25), gap ? '*' : ' ') << gap;  // all 25 rows of the page
  }
}

TEST(Paint, CharacterWallsAndNothingToDo) {
  // Painting line characters makes walls: a second paint of another character stops.
  EditorRig rig = EditorRig::run("<Alt-P>C<F5><Alt-P>Cx");
  EXPECT_EQ(rig.pageChar(40, 12), 196);
  // Attribute paint where everything already has the pen's colours changes nothing.
  EditorRig same("<Alt-P>A");  // the start-up pen is the blank page's colour
  const Page before = same.page();
  same.runLoop();
  EXPECT_EQ(same.page(), before);
}

TEST(Paint, FloodsMatchTheConnectedCellsWhateverTheSeedsNeeded) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 12; ++round) {
    EditorRig rig("<Alt-P>B@");
    Editor& e = rig.e();
    std::uniform_int_distribution<int> percent(0, 99), column(1, kColumns), row(1, kRows - 2);
    const int walls = round == 0 ? 0 : 10 + round * 4;  // round 0: the whole empty page
    for (int y = 1; y <= kRows; ++y)
      for (int x = 1; x <= kColumns; ++x)
        if (percent(random) < walls) rig.put(1, x, y, 179 + percent(random) % 40);
    e.area.cursorColumn = column(random);
    e.area.cursorRow = row(random);
    rig.put(1, e.area.cursorColumn, e.area.cursorRow, ' ');
    const Page before = rig.page();
    // The cells reachable from the cursor over non-line cells, four ways.
    std::vector<bool> reach(kColumns * kRows, false);
    std::vector<std::pair<int, int>> todo{{e.area.cursorColumn, e.area.cursorRow}};
    while (!todo.empty()) {
      auto [x, y] = todo.back();
      todo.pop_back();
      if (x < 1 || x > kColumns || y < 1 || y > kRows) continue;
      const std::size_t i = static_cast<std::size_t>((y - 1) * kColumns + x - 1);
      if (reach[i] || isLineChar(cellCharacter(cellAt(before, x, y)))) continue;
      reach[i] = true;
      todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    rig.runLoop();
    for (int y = 1; y <= kRows; ++y)
      for (int x = 1; x <= kColumns; ++x) {
        const bool painted = reach[static_cast<std::size_t>((y - 1) * kColumns + x - 1)];
        ASSERT_EQ(rig.pageCell(1, x, y), painted ? makeCell('@', 0x0F) : cellAt(before, x, y))
            << "round " << round << " at " << x << "," << y;
      }
  }
}

// Every open cell of a perfect maze is reachable from every other, along corridors
// that wind over the whole page: the flood must reach the last of them, crossing no wall.
TEST(Paint, AFullScreenMazeIsPaintedToItsLastCorridor) {
  for (unsigned seed : {1u, 2u, 3u}) {
    EditorRig rig("<Alt-P>B@");
    const Page maze = test::mazePage(seed);
    writablePage(rig.e().pages, 1) = maze;
    rig.e().area.cursorColumn = seed == 1 ? 1 : 41;  // open cells lie at odd places
    rig.e().area.cursorRow = seed == 1 ? 1 : 13;
    rig.runLoop();
    int painted = 0;
    for (int y = 1; y <= kRows; ++y)
      for (int x = 1; x <= kColumns; ++x) {
        const Cell before = cellAt(maze, x, y);
        const bool open = cellCharacter(before) == ' ';
        painted += open;
        ASSERT_EQ(rig.pageCell(1, x, y), open ? makeCell('@', 0x0F) : before)
            << "seed " << seed << " at " << x << "," << y;
      }
    EXPECT_EQ(painted, 40 * 13 + 40 * 13 - 1);  // the rooms and the walls opened between them
  }
}

TEST(GlobalOptions, CopyIntoAnotherPageAndIntoItself) {
  EditorRig rig("<Alt-G>C3<Alt-G>C1");
  write(rig, 5, 5, "picture", 0x1C);
  rig.runLoop();
  EXPECT_EQ(pageImage(rig.e().pages, 3), pageImage(rig.e().pages, 1));
  EXPECT_EQ(rig.pageCell(1, 5, 5), makeCell('p', 0x1C));
  EXPECT_EQ(rig.message(), "Screen Copied into Page Number 1");
  EXPECT_EQ(rig.pageChar(5, 5), 'p');
  EXPECT_EQ(rig.pageCell(2, 5, 5), makeCell(' ', 0x0F));
}

TEST(GlobalOptions, MoveRotatesTheWholePage) {
  const std::string moves = "<Alt-G>M<Right><Right><Right><Right><Right><Down><Down>";
  EditorRig kept(moves + "<Enter>");
  write(kept, 1, 1, "A");
  write(kept, 80, 25, "Z");
  write(kept, 76, 3, "R");
  kept.e().area.cursorColumn = 40;
  kept.runLoop();
  EXPECT_EQ(kept.pageChar(6, 3), 'A');
  EXPECT_EQ(kept.pageChar(5, 2), 'Z');  // the bottom-right corner wraps to the top left
  EXPECT_EQ(kept.pageChar(1, 5), 'R');  // the rightmost columns come in at the left
  EXPECT_EQ(kept.pageChar(1, 1), ' ');
  EXPECT_EQ(kept.e().area.cursorColumn, 40);  // the cursor goes back where it was

  // A left click ends the move as Enter does, and the cursor still goes back.
  EditorRig clicked("<Alt-G>M<Mouse:6,3><Down:L><Up:L><Ins><Ins>");
  write(clicked, 1, 1, "A");
  clicked.e().area.cursorColumn = 40;
  clicked.runLoop();
  EXPECT_EQ(clicked.pageChar(6, 3), 'A');
  EXPECT_EQ(clicked.e().area.cursorColumn, 40);
  EXPECT_EQ(clicked.e().area.cursorRow, 1);

  EditorRig wrapped("<Alt-G>M<Left><Up><Enter>");  // the first step left wraps to column 80
  write(wrapped, 1, 1, "A");
  wrapped.runLoop();
  EXPECT_EQ(wrapped.pageChar(80, 25), 'A');

  EditorRig abandoned(moves + "<Esc>");
  write(abandoned, 1, 1, "A");
  abandoned.runLoop();
  EXPECT_EQ(abandoned.pageChar(1, 1), 'A');
  EXPECT_EQ(abandoned.pageChar(6, 3), ' ');
}

// In full-screen editing the prompt's box covers rows 24-25 during the move; once it
// closes, the screen shows the page there too, not what the box covered before.
TEST(GlobalOptions, FullScreenMoveShowsTheWholeMovedPage) {
  EditorRig rig = EditorRig::run("<F12>#<Alt-G>M<Up><Enter>");
  ASSERT_EQ(rig.pageChar(1, 25), '#');
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      ASSERT_EQ(cellCharacter(rig.screenCell(column, row)), rig.pageChar(column, row)) << column << "," << row;
}

TEST(TextOperations, BoxAndOutlineFrames) {
  struct Case {
    int set;
    const char* corners;  // top-left, top-right, bottom-left, bottom-right, horizontal, vertical
  };
  const Case cases[] = {{1, "\xDA\xBF\xC0\xD9\xC4\xB3"}, {2, "\xC9\xBB\xC8\xBC\xCD\xBA"}, {9, "\xDA\xBF\xC0\xD9\xC4\xB3"}};
  for (const Case& c : cases) {
    EditorRig rig("B");
    rig.e().loop.activeCharacterSet = c.set;
    EXPECT_TRUE(textOperations(rig.e(), 5, 3, 14, 7, true));
    const std::string k = c.corners;
    auto is = [&](int x, int y, int piece) { EXPECT_EQ(rig.pageChar(x, y), static_cast<std::uint8_t>(k[piece])) << c.set << " " << x << "," << y; };
    is(5, 3, 0); is(14, 3, 1); is(5, 7, 2); is(14, 7, 3);
    for (int x = 6; x <= 13; ++x) { is(x, 3, 4); is(x, 7, 4); }
    for (int y = 4; y <= 6; ++y) { is(5, y, 5); is(14, y, 5); }
    EXPECT_EQ(rig.pageChar(6, 4), ' ');
  }
  EditorRig outline("O");
  write(outline, 20, 10, "HELLO");
  EXPECT_TRUE(textOperations(outline.e(), 1, 1, 80, 23, false));
  EXPECT_EQ(textAt(outline, 9, 19, 25), "\xDA\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(textAt(outline, 10, 19, 25), "\xB3HELLO\xB3");
  EXPECT_EQ(textAt(outline, 11, 19, 25), "\xC0\xC4\xC4\xC4\xC4\xC4\xD9");
  // A frame around text on the edge of the page loses the pieces that fall off it.
  EditorRig edge("O");
  write(edge, 1, 1, "AT");
  EXPECT_TRUE(textOperations(edge.e(), 1, 1, 80, 23, false));
  EXPECT_EQ(textAt(edge, 1, 1, 3), "AT\xB3");
  EXPECT_EQ(textAt(edge, 2, 1, 3), "\xC4\xC4\xD9");
}

TEST(TextOperations, AlignmentWithTheWordRules) {
  struct Case {
    const char* key;
    int left, right;
    int at;                // where "text" is written on row 4
    const char* text;
    int from;              // where the row's text is expected afterwards
    const char* expect;
  };
  const Case cases[] = {
      {"R", 1, 20, 3, "AB CD", 16, "AB CD"},
      {"C", 1, 20, 3, "AB CD", 9, "AB CD"},
      {"L", 1, 20, 7, "AB CD", 1, "AB CD"},
      {"L", 10, 30, 7, "WORD  X", 10, "WORD  X"},   // the left edge cuts WORD: all of it moves
      {"R", 10, 20, 12, "AB  LONGWORD", 9, "AB  LONGWORD"},  // the word past the right edge comes whole
      // Taken whole, the text would pass column 80: it ends at column 80 instead.
      {"L", 75, 80, 70, "ABCDEFGH", 73, "ABCDEFGH"},
      {"C", 70, 80, 60, "ABCDEFGHIJKLMNOPQRSTU", 60, "ABCDEFGHIJKLMNOPQRSTU"},
  };
  for (const Case& c : cases) {
    EditorRig rig(c.key);
    write(rig, c.at, 4, c.text, 0x1E);
    EXPECT_TRUE(textOperations(rig.e(), c.left, 3, c.right, 5, true));
    const std::string expect = c.expect;
    const int to = c.from + static_cast<int>(expect.size()) - 1;
    EXPECT_EQ(textAt(rig, 4, c.from, to), expect) << c.key << " " << c.text;
    EXPECT_EQ(rig.pageAttr(c.from, 4), 0x1E) << c.text;  // the colours travel
    for (int x = 1; x <= kColumns; ++x)
      if (x < c.from || x > to) {
        EXPECT_EQ(rig.pageCell(1, x, 4), makeCell(' ', 0x0F)) << c.text << " " << x;
      }
    EXPECT_EQ(textAt(rig, 5, 1, 80), std::string(80, ' '));  // nothing spills into the next row
  }
}

// In Animator mode: random fills, paints, global and text operations, and after each
// (and the replay it may ask for) replaying the recording onto blank pages gives the
// pages as they are; blank cells count as equal whatever their foreground.
class Session {
 public:
  explicit Session(std::uint32_t seed) : random_(seed) {}

  std::string script;
  struct Step {
    int kind, column, row, left, top, right, bottom;
    std::uint8_t character;
  };
  std::vector<Step> steps;

  int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
  std::string fillChar() {
    const int k = pick(0, 3);
    if (k == 0) return "<F" + std::to_string(pick(1, 10)) + ">";
    if (k == 1) return "<Shift-Space>";
    return std::string(1, static_cast<char>(pick('a', 'e')));
  }
  std::string fillAnswer() {
    const char option = "AFKUCB"[pick(0, 5)];
    return std::string(1, option) + (option == 'C' || option == 'B' ? fillChar() : "");
  }

  void plan(int count) {
    for (int i = 0; i < count; ++i) {
      // Typing half the time, so that the other commands find words and records.
      Step s{pick(0, 1) ? 0 : pick(1, 6), pick(1, 80), pick(1, 23), 0, 0, 0, 0, 0};
      s.left = pick(1, 80);
      s.right = pick(s.left, 80);
      s.top = pick(1, 23);
      s.bottom = pick(s.top, 23);
      const char* typed = "abc \xFF\xC4\xB3\xDA";
      s.character = static_cast<std::uint8_t>(typed[pick(0, 7)]);
      switch (s.kind) {
        case 1: {
          const char option = "ACB"[pick(0, 2)];
          script += std::string(1, option) + (option == 'A' ? "" : fillChar());
          break;
        }
        case 2: script += "C" + std::to_string(pick(1, 3)); break;
        case 3: {
          script += "M";
          for (int n = pick(0, 6); n > 0; --n) script += pick(0, 1) ? "<Right>" : "<Up>";
          script += pick(0, 4) ? "<Enter>" : "<Esc>";
          break;
        }
        case 4: script += "F" + fillAnswer(); break;
        case 5: script += std::string(1, "BOCLR"[pick(0, 4)]); break;
        case 6: script += fillAnswer(); break;
        default: break;
      }
      steps.push_back(s);
    }
  }

 private:
  std::mt19937 random_;
};

void expectReplayGivesThePages(Editor& e, int step) {
  replayIfPending(e);
  std::vector<Page> present = e.pages.pages;
  e.animation.replaySpeed = 0;
  replay(e, e.animation.limit, true);
  for (int p = 1; p <= e.pages.pageCount; ++p)
    for (int y = 1; y <= kRows; ++y)
      for (int x = 1; x <= kColumns; ++x) {
        const Cell now = cellAt(present[static_cast<std::size_t>(p - 1)], x, y);
        const Cell replayed = cellAt(pageImage(e.pages, p), x, y);
        const bool blanks = isEmptyCell(cellCharacter(now), cellAttribute(now)) &&
                            isEmptyCell(cellCharacter(replayed), cellAttribute(replayed));
        ASSERT_TRUE(now == replayed || blanks) << "step " << step << " page " << p << " at " << x << "," << y;
      }
  replaceAllPages(e.pages, present);
}

TEST(FillsInAnimatorMode, ReplayingTheRecordingGivesThePages) {
  for (int capacity : {16000, 2500}) {
    Session plan(capacity * 7 + 11);
    plan.plan(200);
    EditorRig rig(plan.script);
    Editor& e = rig.e();
    e.animation = makeAnimationBuffer(capacity);
    e.animation.animationMode = true;
    int step = 0;
    for (const Session::Step& s : plan.steps) {
      ++step;
      e.area.cursorColumn = s.column;
      e.area.cursorRow = s.row;
      e.colours.currentForeground = plan.pick(0, 31);
      e.colours.currentBackground = plan.pick(0, 7);
      if (s.kind == 0) {
        for (int x = s.left; x <= s.right && x <= s.left + 10; ++x) {
          e.area.cursorColumn = x;
          typeCharacter(e, plan.pick(0, 2) ? s.character : ' ');
        }
        // A cursor resting on a typed cell, as storing movements leaves it.
        recordMovement(e.animation, s.left, s.row, e.pages.currentPage);
      } else if (s.kind == 1) {
        paint(e);
      } else if (s.kind >= 2 && s.kind <= 4) {
        globalOptions(e);
      } else if (s.kind == 5) {
        textOperations(e, s.left, s.top, s.right, s.bottom, true);
      } else {
        e.loop.savedCursorColumn = s.left;
        e.loop.savedCursorRow = s.top;
        fillOptions(e, "Block", s.left, s.top, s.right, s.bottom, true);
      }
      expectReplayGivesThePages(e, step);
      if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(e.animation.used, 0);
  }
}

}  // namespace
}  // namespace vx

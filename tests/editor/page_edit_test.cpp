// The edit path: in Animator mode every write to the page keeps the recording in step,
// so that the latest record of each place holds what the page holds there.
#include "editor/page_edit.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "picture/animation_buffer.h"
#include "tests/editor_rig.h"

namespace vx {
namespace {

// The latest recorded cell of each column of row 1, 0 where nothing is recorded.
std::vector<Cell> recordedRow(const Editor& e, int columns) {
  std::vector<Cell> out;
  for (int x = 1; x <= columns; ++x) {
    const int n = findLastAt(e.animation, x, 1, 1);
    out.push_back(n == 0 ? 0 : e.animation.record(n).what);
  }
  return out;
}

TEST(PageEdit, TypingDeleteAndInsertKeepTheRecordingInStep) {
  struct Case { const char* keys; const char* row; };
  const Case cases[] = {
      {"abc", "abc "},
      {"abc<Left><Del>", "ab  "},                    // c's record goes
      {"abc<Left><Left><Del>", "ac  "},              // c's record moves left over b's
      {"abc<Left><Left><BS>", "bc  "},
      {"abc<Home><Ins>X", "Xabc"},                   // the row's records move right
      {"abc<Left><Left><Del><Home><Ins>X", "Xac "},
  };
  for (const Case& c : cases) {
    test::EditorRig rig(c.keys);
    rig.e().animation.animationMode = true;
    rig.runLoop();
    std::vector<Cell> expected;
    for (int x = 1; x <= 4; ++x) {
      const char ch = c.row[x - 1];
      EXPECT_EQ(rig.pageChar(x, 1), static_cast<std::uint8_t>(ch)) << c.keys << " column " << x;
      expected.push_back(ch == ' ' ? 0 : rig.pageCell(1, x, 1));
    }
    EXPECT_EQ(recordedRow(rig.e(), 4), expected) << c.keys;
  }
}

// Random typing, deleting and inserting on one row: after every script the latest
// record of each cell is what the page holds, and a cell without one is blank. The
// cursor stays well left of column 79, where insert mode stops shifting.
TEST(PageEdit, RandomEditsKeepTheRecordingInStep) {
  std::mt19937 random(20261216);
  const char* keys[] = {"a", "b", "c", "<Left>", "<Right>", "<Home>", "<Del>", "<BS>", "<Ins>", " "};
  for (int run = 0; run < 40; ++run) {
    std::string script;
    for (int k = 0; k < 30; ++k) script += keys[random() % std::size(keys)];
    test::EditorRig rig(script);
    rig.e().animation.animationMode = true;
    rig.runLoop();
    for (int x = 1; x <= kColumns; ++x) {
      const int n = findLastAt(rig.e().animation, x, 1, 1);
      if (n == 0) EXPECT_EQ(rig.pageChar(x, 1), ' ') << script << " column " << x;
      else EXPECT_EQ(rig.e().animation.record(n).what, rig.pageCell(1, x, 1)) << script << " column " << x;
    }
  }
}

TEST(PageEdit, NothingIsRecordedInNormalMode) {
  test::EditorRig rig("abc<Home><Del>");
  rig.runLoop();
  EXPECT_EQ(rig.e().animation.used, 0);
  EXPECT_EQ(rig.screenText(1, 1, 3), "bc ");
}

}  // namespace
}  // namespace vx

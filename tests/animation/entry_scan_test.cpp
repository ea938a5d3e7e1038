// The entry scan dialog on the real editor, its keys from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "picture/animation_buffer.h"
#include "display/layers.h"
#include "editor/animator/entry_scan.h"
#include "tests/editor_rig.h"

namespace vx {
namespace {

using test::EditorRig;

constexpr ScanRect kWholeScreen{1, 1, 80, 25};

std::vector<AnimationRecord> records(const AnimationBuffer& b) { return {b.records.begin(), b.records.begin() + b.limit}; }
AnimationRecord cell(int column, int row, int page, std::uint16_t what) { return {cellWhere(column, row, page), what}; }

// Keeps the screen as it was when the dialog waited for its key.
void catchDialog(EditorRig& rig, Page& shown) {
  auto read = rig.e().ui.keys.readKey;
  rig.e().ui.keys.readKey = [&rig, &shown, read] {
    shown = rig.display().memory;
    return read();
  };
}

std::string textOf(const Page& screen, int row, int column, int length) {
  std::string s;
  for (int x = column; x < column + length; ++x) s += static_cast<char>(screen[static_cast<std::size_t>(cellOffset(x, row))]);
  return s;
}

TEST(EntryScan, DialogAsksForTheMethodAndClosesAgain) {
  EditorRig rig("T");
  rig.e().animation.animationMode = true;  // a rescan, which draws nothing of its own
  Page shown{};
  catchDialog(rig, shown);
  const Page before = rig.display().memory;
  EXPECT_TRUE(entryScan(rig.e(), kWholeScreen));
  EXPECT_EQ(rig.e().keys.helpContext, 10);
  // Text area columns 23-59, rows 7-17 inside a frame from column 21, row 6.
  EXPECT_EQ(shown[static_cast<std::size_t>(cellOffset(21, 6))], 218);
  EXPECT_EQ(shown[static_cast<std::size_t>(cellOffset(62, 18))], 217);
  EXPECT_EQ(textOf(shown, 7, 23, 32), "   Animation Sequence Entry Scan");
  EXPECT_EQ(textOf(shown, 9, 23, 35), "Select a Scaning Method from Below:");
  EXPECT_EQ(textOf(shown, 11, 29, 3), "Top");
  EXPECT_EQ(textOf(shown, 15, 29, 9), "Scrambled");
  EXPECT_EQ(textOf(shown, 11, 46, 5), "Angle");
  EXPECT_EQ(textOf(shown, 15, 46, 6), "Wiggle");
  EXPECT_EQ(textOf(shown, 17, 34, 13), "Your Choice? ");
  EXPECT_EQ(shown[static_cast<std::size_t>(cellOffset(46, 15) + 1)], rig.e().ui.scheme[slot::MessageMarked]);  // W
  EXPECT_EQ(shown[static_cast<std::size_t>(cellOffset(47, 15) + 1)], rig.e().ui.scheme[slot::PopupText]);
  // The whole screen comes back.
  EXPECT_EQ(rig.display().memory, before);
  EXPECT_EQ(rig.display().window.left, 1);
}

TEST(EntryScan, FixedOrdersRecordTheCellsThatAreNotBlank) {
  struct Case {
    const char* keys;
    std::vector<char> expect;  // the characters in record order
    int beeps;
  };
  const Case cases[] = {
      {"T", {'H', 'I'}, 0}, {"B", {'I', 'H'}, 0}, {"xr", {'I', 'H'}, 1}, {"W", {'H', 'I'}, 0}, {"<Esc>", {}, 0},
  };
  for (const Case& c : cases) {
    EditorRig rig(c.keys);
    rig.put(1, 10, 3, 'H');
    rig.put(1, 11, 3, 'I');
    rig.put(1, 12, 3, 0, 0x07);    // a NUL on black is blank to the fixed orders
    rig.put(1, 13, 3, ' ', 0x8F);  // and so is a blinking space on black
    rig.put(1, 14, 3, 'J');        // outside the rectangle
    const int beepsBefore = rig.beeps();
    EXPECT_EQ(entryScan(rig.e(), {1, 1, 13, 25}), c.expect.size() > 0) << c.keys;
    std::vector<char> got;
    for (const AnimationRecord& r : records(rig.e().animation)) got.push_back(static_cast<char>(r.what & 0xFF));
    EXPECT_EQ(got, c.expect) << c.keys;
    EXPECT_EQ(rig.beeps() - beepsBefore, c.beeps) << c.keys;  // other keys beep
  }
}

TEST(EntryScan, EnteringAnimatorModeScansEveryPageWithSomethingOnIt) {
  EditorRig rig("T");
  Editor& e = rig.e();
  rig.put(1, 1, 1, 'a');
  rig.put(3, 2, 2, 'c');
  rig.put(3, 1, 25, 'd');  // rows under the editable area are recorded too
  rig.put(2, 5, 5, ' ', 0x07);
  selectPage(e.pages, 2);
  ASSERT_TRUE(entryScan(e, kWholeScreen));
  EXPECT_EQ(records(e.animation),
            (std::vector{cell(1, 1, 1, makeCell('a', 7)), cell(2, 2, 3, makeCell('c', 7)), cell(1, 25, 3, makeCell('d', 7))}));
  EXPECT_EQ(e.pages.currentPage, 2);
  EXPECT_EQ(e.animation.replaySpeed, -1);
  EXPECT_FALSE(e.animation.replayPending);
  EXPECT_FALSE(e.animation.animationMode);  // the caller switches it on

  // A buffer that fills asks for the picture to be rebuilt from what fitted.
  EditorRig full("T");
  full.put(1, 1, 1, 'a');
  full.put(1, 2, 1, 'b');
  full.e().animation = makeAnimationBuffer(1);
  ASSERT_TRUE(entryScan(full.e(), kWholeScreen));
  EXPECT_EQ(records(full.e().animation), std::vector{cell(1, 1, 1, makeCell('a', 7))});
  EXPECT_TRUE(full.e().animation.replayPending);
}

TEST(EntryScan, RescanReplacesTheCurrentPagesHistoryOnly) {
  EditorRig rig("L");
  Editor& e = rig.e();
  AnimationBuffer& b = e.animation;
  b.animationMode = true;
  // Typed X then Y at (3, 3) on page 1, something on page 2, a pause; the tail stays.
  for (const AnimationRecord& r : {cell(3, 3, 1, makeCell('X', 7)), cell(4, 4, 2, makeCell('p', 7)),
                                   AnimationRecord{0x0108, 0}, cell(3, 3, 1, makeCell('Y', 7))})
    recordCell(b, r.where, r.what);
  const int end = static_cast<int>(b.records.size());  // the tail lies at the array's end
  b.record(end) = cell(9, 9, 1, makeCell('t', 7));
  ++b.used;
  rig.put(1, 3, 3, 'Y');
  rig.put(1, 2, 5, 'Z');
  ASSERT_TRUE(entryScan(e, kWholeScreen));
  EXPECT_EQ(records(b), (std::vector{cell(4, 4, 2, makeCell('p', 7)), AnimationRecord{0x0108, 0},
                                     cell(2, 5, 1, makeCell('Z', 7)), cell(3, 3, 1, makeCell('Y', 7))}));
  EXPECT_EQ(b.record(end), cell(9, 9, 1, makeCell('t', 7)));
  EXPECT_EQ(b.used, b.limit + 1);
}

TEST(EntryScan, ScrambleRecordsEachCellOnceAndLeavesThePicture) {
  EditorRig rig("S");
  Editor& e = rig.e();
  e.animation.animationMode = true;
  const ScanRect block{3, 2, 40, 12};
  std::set<std::uint16_t> expect;
  for (int row = 1; row <= 14; ++row) {
    for (int column = 1; column <= 44; ++column) {
      const auto character = static_cast<std::uint8_t>((column * 7 + row * 3) % 5 == 0 ? ' ' : 'A' + column % 26);
      const Attribute attribute = column % 9 == 0 ? 0x20 : 0x07;  // a space on green is not blank
      rig.put(1, column, row, character, attribute);
      if (block.contains(column, row) && (character != ' ' || attribute == 0x20)) expect.insert(cellWhere(column, row, 1));
    }
  }
  rig.put(1, 5, 5, 0, 0x07);  // Scramble records a NUL
  expect.insert(cellWhere(5, 5, 1));
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  const Page picture = rig.display().memory;
  ASSERT_TRUE(entryScan(e, block));
  std::vector<std::uint16_t> got;
  for (const AnimationRecord& r : records(e.animation)) {
    got.push_back(r.where);
    EXPECT_EQ(r.what, rig.pageCell(1, whereColumn(r.where), whereRow(r.where)));
  }
  EXPECT_EQ(std::set(got.begin(), got.end()), expect);
  EXPECT_EQ(got.size(), expect.size());  // no cell twice
  EXPECT_FALSE(std::is_sorted(got.begin(), got.end()));  // not in screen order
  EXPECT_EQ(rig.display().memory, picture);  // every block gave way to the picture
}

TEST(EntryScan, BlockRescanTakesTheHighlightOff) {
  EditorRig rig("T");
  rig.e().animation.animationMode = true;
  Page highlighted{};
  highlighted[static_cast<std::size_t>(cellOffset(4, 3) + 1)] = 0x1E;
  highlighted[static_cast<std::size_t>(cellOffset(5, 3) + 1)] = 0x1E;
  Page expect = highlighted;
  expect[static_cast<std::size_t>(cellOffset(4, 3) + 1)] = 0x69;
  ASSERT_TRUE(entryScan(rig.e(), {4, 3, 4, 3}, &highlighted));
  EXPECT_EQ(highlighted, expect);
}

}  // namespace
}  // namespace vx

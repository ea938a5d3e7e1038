// The counters on the message row and the slot listing of the marker and include
// dialogs.
#include <gtest/gtest.h>

#include "picture/animation_buffer.h"
#include "animation/dialog_window.h"
#include "editor/animator/slot_list.h"
#include "editor/animator/usage_display.h"
#include "tests/editor_rig.h"
#include "settings/memory_budget.h"

namespace vx {
namespace {

using test::EditorRig;

TEST(UsageDisplay, FiveCharactersEachEndingAtColumn80) {
  struct Case {
    int capacity, used, limit;
    const char* text;  // columns 51-80
  };
  // Free is capacity minus used, and shortened counts are cut, not rounded: 200000 - 99999 leaves
  // 100001, shown as 100K, and 9999999 shows as 9999K.
  const Case cases[] = {
      {16000, 0, 0, "        Used:00000  Free:16000"},
      {16000, 12, 7, "Used:00012 (00007)  Free:15988"},
      {700, 700, 700, "        Used:00700  Free:00000"},
      // Past five digits the counts shorten to thousands, then millions.
      {200000, 99999, 99999, "        Used:99999  Free: 100K"},
      {536862900, 329123, 65536, "Used: 329K (65536)  Free: 536M"},
      {kMostAnimationRecords, 10000000, 9999999, "Used:  10M (9999K)  Free:1063M"},
  };
  for (const Case& c : cases) {
    EditorRig rig("");
    Editor& e = rig.e();
    // This assignment replaces the whole buffer, so the counts and the mode have to be set after
    // it.
    e.animation = makeAnimationBuffer(c.capacity);
    e.animation.used = c.used;
    e.animation.limit = c.limit;
    e.animation.animationMode = true;
    showUsage(e);
    EXPECT_EQ(rig.screenText(24, 51, 30), c.text);
    // screenCell takes column then row, while screenText takes row then column; the high byte of a
    // cell is its attribute.
    EXPECT_EQ(rig.screenCell(80, 24) >> 8, e.ui.scheme[slot::AnimatorStatus]);
    // With used equal to limit the bracketed count is left out and the text starts at column 59,
    // so column 51 must not carry the status colour.
    if (c.used == c.limit) {
      EXPECT_EQ(rig.screenCell(51, 24) >> 8, 0);
    }
  }
  // Nothing outside Animator mode, nor in full-screen editing.
  for (bool animator : {false, true}) {
    // The first pass has both flags off, the second both on, so each pass tests one reason for
    // showing nothing.
    EditorRig rig("");
    rig.e().animation.animationMode = animator;
    rig.e().area.fullScreenEditing = animator;
    const Page before = rig.display().memory;
    showUsage(rig.e());
    EXPECT_EQ(rig.display().memory, before);
  }
}

TEST(SlotList, EverySlotWithItsTextAndPosition) {
  EditorRig rig("");
  Editor& e = rig.e();
  AnimationBuffer& b = e.animation;
  b.markerComments[2] = "the ship leaves~";
  b.markerComments[5] = std::string(kMarkerCommentLength + 1, 'x');  // too long: shown empty
  b.markerComments[7] = "never set";
  // Positions count every record from 1, the plain cell included: marker 2 is at 2, marker 5 at 3
  // and include 7 at 4.
  for (const AnimationRecord r : {AnimationRecord{cellWhere(1, 1, 1), 0x0741}, {commandWhere(command::Marker, 2), 0},
                                  {commandWhere(command::Marker, 5), 0}, {commandWhere(command::Include, 7), 0}})
    recordCell(b, r.where, r.what);
  const DialogWindow window = openDialogWindow(e.ui, {17, 4, 62, 18});
  listSlots(e, command::Marker);
  EXPECT_EQ(rig.screenText(4, 17, 26), "Current Animation Markers:");
  EXPECT_EQ(rig.screenText(6, 17, 10), "   Comment");
  EXPECT_EQ(rig.screenText(6, 17 + 36, 8), "Position");
  // Slot n stands on row 7 + n, so slot 2 is on row 9 and slot 7 on row 14.
  EXPECT_EQ(rig.screenText(7, 17, 9), "0: <none>");
  EXPECT_EQ(rig.screenText(9, 17, 19), "2: the ship leaves~");
  EXPECT_EQ(rig.screenText(9, 17 + 38, 2), "2 ");
  EXPECT_EQ(rig.screenText(12, 17, 4), "5:  ");
  EXPECT_EQ(rig.screenText(12, 17 + 38, 1), "3");
  // A comment alone does not fill a slot: no marker 7 was recorded, and the include record with
  // the same number does not count as one.
  EXPECT_EQ(rig.screenText(14, 17, 9), "7: <none>");
  // The slot number at column 17 has the popup's colour, the comment from column 20 the marked
  // one.
  EXPECT_EQ(rig.screenCell(17, 9) >> 8, e.ui.scheme[slot::PopupText]);
  EXPECT_EQ(rig.screenCell(20, 9) >> 8, e.ui.scheme[slot::MessageMarked]);
  closeDialogWindow(e.ui, window);

  const DialogWindow includes = openDialogWindow(e.ui, {3, 4, 78, 18});
  EXPECT_EQ(rig.screenCell(80, 3) & 0xFF, 191);  // the frame stops at the screen's edge
  b.includeNames[7] = "C:\\ART\\SHUTTLE.ANS";
  listSlots(e, command::Include);
  EXPECT_EQ(rig.screenText(4, 3, 32), "Current Animation Include Files:");
  EXPECT_EQ(rig.screenText(14, 3, 21), "7: C:\\ART\\SHUTTLE.ANS");
  EXPECT_EQ(rig.screenText(14, 3 + 70, 1), "4");
  closeDialogWindow(e.ui, includes);
}

}  // namespace
}  // namespace vx

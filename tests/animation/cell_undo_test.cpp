// Alt-Z in Animator mode and the undo point, on the real editor.
#include <gtest/gtest.h>

#include "picture/animation_buffer.h"
#include "display/layers.h"
#include "editor/animator/cell_undo.h"
#include "editor/animator/undo_point.h"
#include "tests/editor_rig.h"

namespace vx {
namespace {

using test::EditorRig;

constexpr std::uint16_t kX = makeCell('X', 0x1E), kY = makeCell('Y', 0x07), kP = makeCell('P', 0x4F);

// Records a change: the page gets the cell, the buffer its record.
void change(EditorRig& rig, int page, int column, int row, std::uint16_t cell) {
  rig.put(page, column, row, static_cast<std::uint8_t>(cell & 0xFF), static_cast<Attribute>(cell >> 8));
  recordCell(rig.e().animation, rig.e().pages, column, row, page);
}

TEST(CellUndo, UndoGoesBackOneChangeAtATime) {
  EditorRig rig("");
  Editor& e = rig.e();
  e.animation.animationMode = true;
  e.colours.currentForeground = 18;  // green, blinking: the blank is a space in it on black
  const std::uint16_t blank = makeCell(' ', 0x82);
  change(rig, 1, 5, 5, kX);
  change(rig, 1, 6, 5, kP);
  change(rig, 1, 5, 5, kY);
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);

  struct Step {
    std::uint16_t page, screen;
    int beeps;
  };
  const Step steps[] = {{kX, kX, 0}, {blank, blank, 0}, {blank, blank, 1}};
  for (const Step& s : steps) {
    const int beepsBefore = rig.beeps();
    e.pages.rowChanged = false;
    undoLastChange(e, 5, 5, 1);
    EXPECT_EQ(rig.pageCell(1, 5, 5), s.page);
    EXPECT_EQ(rig.screenCell(5, 5), s.screen);
    EXPECT_EQ(rig.beeps() - beepsBefore, s.beeps);
    EXPECT_EQ(e.pages.rowChanged, s.beeps == 0);
  }
  EXPECT_EQ(rig.pageCell(1, 6, 5), kP);
  EXPECT_EQ(e.animation.limit, 1);
}

TEST(CellUndo, RebuildCellSetsEveryPageAndTheLayeredView) {
  EditorRig rig("");
  Editor& e = rig.e();
  e.animation.animationMode = true;
  e.pages.layersShown = true;
  const std::uint16_t blank = makeCell(' ', composeAttribute(e.colours.currentForeground, 0));
  // Page 1 has only movements at (7, 7), page 3 a change; page 2 a change that is undone.
  recordMovement(e.animation, 7, 7, 1);
  change(rig, 3, 7, 7, kP);
  recordMovement(e.animation, 7, 7, 1);
  change(rig, 2, 7, 7, kY);
  rig.put(1, 7, 7, 'q');  // not in the records: the rebuild takes it away
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  undoLastChange(e, 7, 7, 2);
  EXPECT_EQ(rig.pageCell(1, 7, 7), blank);
  EXPECT_EQ(rig.pageCell(2, 7, 7), blank);
  EXPECT_EQ(rig.pageCell(3, 7, 7), kP);
  EXPECT_EQ(rig.screenCell(7, 7), kP);  // seen through the blank pages in front
  EXPECT_EQ(e.pages.behindImage[static_cast<std::size_t>(cellOffset(7, 7))], 'P');

  // A place with movement records only is blank on every page.
  rig.put(1, 9, 9, 'm');
  recordMovement(e.animation, 9, 9, 1);
  rebuildCell(e, cellWhere(9, 9, 1));
  for (int page = 1; page <= e.pages.pageCount; ++page) EXPECT_EQ(rig.pageCell(page, 9, 9), blank) << page;

  // A command can have changed anything: the whole picture is replayed.
  EXPECT_FALSE(e.animation.replayPending);
  rebuildCell(e, 0x0108);
  EXPECT_TRUE(e.animation.replayPending);
}

TEST(UndoPoint, RestoreRowPutsTheRecordingBackWithThePage) {
  EditorRig rig("");
  Editor& e = rig.e();
  e.animation.animationMode = true;
  change(rig, 1, 1, 1, kX);
  takeUndoPoint(e);
  change(rig, 1, 2, 1, kY);
  markRowChanged(e.pages);
  restoreRowAndRecording(e, 1);
  EXPECT_EQ(e.animation.limit, 1);
  EXPECT_EQ(rig.pageCell(1, 2, 1), rig.pageCell(1, 3, 1));  // blank again

  // Leaving a changed row makes it the new undo point.
  change(rig, 1, 2, 1, kY);
  markRowChanged(e.pages);
  commitRowAndRecording(e, 1);
  restoreRowAndRecording(e, 1);
  EXPECT_EQ(e.animation.limit, 2);
  EXPECT_EQ(rig.pageCell(1, 2, 1), kY);
}

}  // namespace
}  // namespace vx

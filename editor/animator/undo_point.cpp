/*
 * Pairs each undo step of the pages with the recording's own snapshot step, taken only in Animator
 * mode.
 */
#include "editor/animator/undo_point.h"

#include "picture/animation_buffer.h"
#include "editor/editor.h"
#include "editor/page_edit.h"

namespace vx {

void takeUndoPoint(Editor& e) {
  snapshotPages(e.pages, e.animation.animationMode);
  if (e.animation.animationMode) takeSnapshot(e.animation);
}

void commitRowAndRecording(Editor& e, int row) {
  // commitRow stands first because it must run in every mode; its result only decides whether a
  // snapshot follows.
  if (commitRow(e.pages, row) && e.animation.animationMode) takeSnapshot(e.animation);
}

void restoreRowAndRecording(Editor& e, int row) {
  if (e.animation.animationMode) restoreSnapshot(e.animation);
  restoreRow(pageEdit(e), row);
}

void openGapAndSnapshot(Editor& e) {
  openGap(e.animation);
  takeUndoPoint(e);
}

}  // namespace vx

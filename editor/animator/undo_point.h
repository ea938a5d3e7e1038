// The undo point of the editor in Animator mode: the pages' restore copies and the
// recording's snapshot are taken and put back together, so that Restore Current Line
// and an abandoned block operation never leave records that the pages do not match.
#pragma once

namespace vx {

struct Editor;

// Before a larger operation: the pages' restore copies, then (in Animator mode) the
// recording's snapshot.
void takeUndoPoint(Editor& e);
// The cursor leaves the row: commits it and, when something was committed in Animator
// mode, takes the recording's snapshot.
void commitRowAndRecording(Editor& e, int row);
// Restore Current Line (row 0: only the recording, for an abandoned block operation).
void restoreRowAndRecording(Editor& e, int row);
// The tail goes back to the end of the array after a dialog that closed the gap; the
// result is the new undo point.
void openGapAndSnapshot(Editor& e);

}  // namespace vx

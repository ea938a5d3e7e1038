// What the writes of the page writer do to the recording in Animator mode, so that
// replaying the records up to the limit onto blank pages still gives the pages. Only
// the page writer calls these; outside Animator mode every one does nothing.
#pragma once
#include "editor/page_edit.h"

namespace vx {

// The cell at column, row of page was written: it is recorded.
void recordEdit(const PageEdit& edit, int column, int row, int page);
// The cells of columns from..to of the current page's row moved by `by` columns, and
// their records move with them instead of new ones being made.
void recordShift(const PageEdit& edit, int row, int fromColumn, int toColumn, int by);
// The cell at column, row of the current page is gone from it: so are its records, or
// a replay would bring it back.
void recordLost(const PageEdit& edit, int column, int row);
// Delete took the cell at column, row: its records go, and the recording reproduces
// the row as it is now.
void recordDelete(const PageEdit& edit, int column, int row);
// The records of the current page's rows top..bottom move by `by` rows (wrapping at
// row 25), or go when `by` is 0.
void recordRows(const PageEdit& edit, int top, int bottom, int by);
// Whole cells of page were written, as `change` describes.
void recordWrite(const PageEdit& edit, int page, const RecordChange& change);

}  // namespace vx

// The one way edits reach a page. Every writer of the current page (typing, delete,
// draw mode, loads, Restore Current Line, and later blocks, fills, paint and text)
// goes through here, so that each change is written, marked unsaved, shown through the
// layers and, in Animator mode, recorded in the same way.
#pragma once
#include <optional>
#include <span>
#include <vector>

#include "picture/animation_record.h"
#include "core/cell.h"
#include "picture/page_store.h"
#include "display/video.h"

namespace vx {

struct Editor;

// What a page write touches.
struct PageEdit {
  PageStore& pages;
  const Colours& colours;
  const EditArea& area;
  Video video;
  AnimationBuffer& animation;
};

PageEdit pageEdit(Editor& e);

// Whether a cell written counts as a change to record: typing and arriving in draw
// mode always do; leaving a cell in draw mode only when it changed. Never: the caller
// keeps the recording in step itself (it rewrote or moved the records of the cell).
enum class Recording { Always, IfChanged, Never };

// The Cell at column, row of the current page becomes cell: the row is marked changed,
// the cell shown and, in Animator mode, recorded. True when it counted as a change
// (always, or for IfChanged when the cell differs from what was there).
bool putCell(const PageEdit& edit, int column, int row, Cell cell, Recording recording = Recording::Always);

// Insert mode: the cells from column to 79 move one place right; column 80's is lost,
// and in Animator mode its records with it.
void shiftRowRight(const PageEdit& edit, int column, int row);
// Delete: the cells right of column move one place left; column 80 becomes fill.
void shiftRowLeft(const PageEdit& edit, int column, int row, Cell fill);

// Insert Line: rows row..24 move down one and row 25's cells are lost; row becomes fill.
// Delete Line: rows row+1..25 move up one and row 25 becomes fill. All 25 rows take
// part whatever the editable rows; the records of the rows move with them. The rows
// from row to the last editable one are shown again.
void insertRow(const PageEdit& edit, int row, Cell fill);
void deleteRow(const PageEdit& edit, int row, Cell fill);

// Clear Page: every cell of the current page becomes fill, its records go, and it is
// shown. The page counts as saved: an empty page holds nothing to lose. The caller
// takes the undo point, so that neither Restore Current Line nor the recording's
// snapshot brings back what was cleared.
void clearPage(const PageEdit& edit, Cell fill);

// Clear All: every page becomes erase cells in the colours given, counts as saved, and
// the recording is emptied; the current page is shown. The caller takes the undo point.
void clearEveryPage(const PageEdit& edit, const Colours& colours);

// What a write that moves cells about the current page does to their records, in
// Animator mode: first the records of `dropped` go (cells the moved ones now cover),
// then those of `moved` move by columns, rows (wrapping at the page's edges).
struct RecordMove {
  std::optional<CellRect> dropped;
  std::optional<CellRect> moved;
  int columns = 0;
  int rows = 0;
};

// The rectangle of source goes into the same place of the current page and is shown
// (as far as it lies in the editable rows); its records follow `records`. No new
// records are made and nothing is marked: loads and Restore Current Line keep their
// own account of what is saved, and each command counts itself as a change.
void putRect(const PageEdit& edit, const CellRect& rect, const Page& source, const RecordMove& records = {});

// Page n (any page) becomes image: it is marked unsaved, the layers behind the current
// Page are rebuilt when it lies behind it, and the current Page is shown. Not recorded.
void putPage(const PageEdit& edit, int n, const Page& image);

// Every page becomes its image in pages (as many as both have), as an undo puts them
// back. Neither marked nor recorded nor shown: the caller settles what counts as saved,
// chooses the page and shows it.
void putAllPages(const PageEdit& edit, const std::vector<Page>& pages);

// Restore Current Line: puts row back as it was in the restore copy and shows it. Row
// 0 restores nothing: in Animator mode the caller has put the recording back first, and
// an abandoned block operation wants only that.
void restoreRow(const PageEdit& edit, int row);

// The records' cells go into their pages as a replay puts them (a movement record, or
// one naming a cell the pages lack, changes nothing) and their places are shown as the
// layers now make them. Neither marked nor recorded: the records are the recording's.
void applyRecords(const PageEdit& edit, std::span<const AnimationRecord> records);

// The recording hooks of the writes above; they do nothing outside Animator mode.
// recordEdit: the cell at column, row of page was written. recordShift: the cells of
// columns from..to of the current page's row moved by `by` columns, and their records
// move with them instead of new ones being made. recordDelete: the cell's records go.
void recordEdit(const PageEdit& edit, int column, int row, int page);
void recordShift(const PageEdit& edit, int row, int fromColumn, int toColumn, int by);
void recordDelete(const PageEdit& edit, int column, int row);
// The records of the current page's rows top..bottom move by `by` rows (wrapping at
// row 25), or go when `by` is 0.
void recordRows(const PageEdit& edit, int top, int bottom, int by);

}  // namespace vx

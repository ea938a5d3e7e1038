// The one way edits reach a page. Every writer of the pages (typing, delete, draw mode,
// loads, Restore Current Line, blocks, fills, paint and text) goes through here, so
// that each change is written, marked unsaved, shown through the layers and, in
// Animator mode, recorded in the same way: callers say what a write means for the
// recording and never move records themselves.
#pragma once
#include <optional>
#include <span>
#include <variant>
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

// What a write that moves cells about a page does to their records, in Animator mode:
// first the records of `dropped` go (cells the moved ones now cover), then those of
// `moved` move by columns, rows (wrapping at the page's edges).
struct RecordMove {
  std::optional<CellRect> dropped;
  std::optional<CellRect> moved;
  int columns = 0;
  int rows = 0;
};

// One placement of a floating block: the marked block of the origin page laid at
// (column, row) of page, wrapping at column 80 and at lastRow (the editable rows).
// mask is the destination page as it was before the block landed; with under the
// block lands only where that is empty. A move's first placement carries the block's
// own records with it, so that the replay draws it where it now lies (records of the
// places it covers go, and so do those of block cells that found no empty place);
// a copy, or a later stamp of a move, records the cells of source anew where they
// landed.
struct BlockPlacement {
  CellRect block;
  int originPage = 1;
  int page = 1;
  int column = 1, row = 1;
  bool under = false;
  const Page& mask;
  int lastRow = kRows;
  const Page& source;
  bool carriesRecords = false;
};

// The page written becomes a copy of page `from`, records and all: its own records go
// and those of `from` are copied onto it.
struct PageCopy {
  int from = 1;
};

// What a write of whole cells means for the recording. Nothing: the cells are not
// recorded (loads, previews, Restore Current Line, outside Animator mode).
using RecordChange = std::variant<std::monostate, RecordMove, BlockPlacement, PageCopy>;

// The rectangle of source goes into the same place of the current page and is shown
// (as far as it lies in the editable rows); its records follow `records`. Nothing is
// marked: loads and Restore Current Line keep their own account of what is saved, and
// each command counts itself as a change.
void putRect(const PageEdit& edit, const CellRect& rect, const Page& source, const RecordChange& records = {});

// Page n (any page) becomes image: it is marked unsaved, the layers behind the current
// Page are rebuilt when it lies behind it, and the current Page is shown. Its records
// follow `records`.
void putPage(const PageEdit& edit, int n, const Page& image, const RecordChange& records = {});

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

}  // namespace vx

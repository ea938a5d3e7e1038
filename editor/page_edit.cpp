/*
 * Writes cells into the pages and keeps the animation records and the display in step with them. A
 * PageEdit gives the functions shared access to the editor's pages, colours, edit area and
 * recording. A typical edit gets its target through writablePage, changes the bytes, has the
 * record helpers drop, move or add records, then refreshes the places touched. Those helpers do
 * nothing outside Animator mode, so callers need not test for it. Single-cell, shift and row edits
 * mark the change themselves, while putRect, putAllPages and applyRecords leave that to the
 * caller.
 */
#include "editor/page_edit.h"

#include <algorithm>

#include "picture/animation_buffer.h"
#include "picture/page_writes.h"
#include "picture/record_apply.h"
#include "display/layers.h"
#include "editor/editor.h"
#include "editor/page_records.h"

namespace vx {

// The result refers to the editor's own state and copies none of it except the video handle, so it
// must not outlive the editor.
PageEdit pageEdit(Editor& e) { return PageEdit{e.pages, e.colours, e.area, e.ui.video, e.animation}; }

bool putCell(const PageEdit& edit, int column, int row, Cell cell, Recording recording) {
  Page& page = writablePage(edit.pages, edit.pages.currentPage);
  // Compared before the write, since afterwards the old cell is gone.
  const bool changed = cellAt(page, column, row) != cell;
  setCellAt(page, column, row, cell);
  refreshCell(edit.pages, edit.colours, edit.area, edit.video, column, row);
  markRowChanged(edit.pages);
  const bool counts = recording == Recording::Always || (recording == Recording::IfChanged && changed);
  // recordEdit is handed the place and not the cell, so the page must already hold the new one.
  if (counts) recordEdit(edit, column, row, edit.pages.currentPage);
  return counts;
}

void shiftRowRight(const PageEdit& edit, int column, int row) {
  Page& page = writablePage(edit.pages, edit.pages.currentPage);
  const auto from = page.begin() + cellOffset(column, row);
  const auto last = page.begin() + cellOffset(kColumns, row);
  // Source and destination overlap, so the copy runs from the right end. The cell at column keeps
  // its old content while its records move on, leaving that place for the caller to write.
  std::copy_backward(from, last, last + 2);
  // Column 80's records go before the shift, or those arriving from column 79 would be dropped
  // with them.
  recordLost(edit, kColumns, row);
  recordShift(edit, row, column, kColumns - 1, 1);
  refreshRegion(edit.pages, edit.colours, edit.video, column, row, kColumns, row);
  markRowChanged(edit.pages);
}

void shiftRowLeft(const PageEdit& edit, int column, int row, Cell fill) {
  Page& page = writablePage(edit.pages, edit.pages.currentPage);
  const auto to = page.begin() + cellOffset(column, row);
  const auto end = page.begin() + cellOffset(kColumns, row) + 2;
  std::copy(to + 2, end, to);
  setCellAt(page, kColumns, row, fill);
  // With column 10, the records of 10 go first, then those of 11 to 80 move to 10 to 79. The fill
  // in column 80 gets no record.
  recordDelete(edit, column, row);
  recordShift(edit, row, column + 1, kColumns, -1);
  refreshRegion(edit.pages, edit.colours, edit.video, column, row, kColumns, row);
  markRowChanged(edit.pages);
}

void insertRow(const PageEdit& edit, int row, Cell fill) {
  if (row < 1 || row > kRows) return;
  // Row 25 is dropped before the others move, or the records coming down from row 24 would be lost
  // too.
  recordRows(edit, kRows, kRows, 0);
  recordRows(edit, row, kRows - 1, 1);
  Page& page = writablePage(edit.pages, edit.pages.currentPage);
  const auto from = page.begin() + cellOffset(1, row);
  // For row 5, rows 5 to 24 land on 6 to 25, copied from the end because the ranges overlap.
  std::copy_backward(from, page.begin() + cellOffset(1, kRows), page.end());
  fillWords(&*from, kColumns, fill, 2);
  refreshRegion(edit.pages, edit.colours, edit.video, 1, row, kColumns, editRows(edit.area));
  markRowChanged(edit.pages);
}

void deleteRow(const PageEdit& edit, int row, Cell fill) {
  if (row < 1 || row > kRows) return;
  recordRows(edit, row, row, 0);
  // For row 25 this asks for rows 26 to 25, which recordRows ignores, and only the fill below has
  // work to do.
  recordRows(edit, row + 1, kRows, -1);
  Page& page = writablePage(edit.pages, edit.pages.currentPage);
  std::copy(page.begin() + cellOffset(1, row + 1), page.end(), page.begin() + cellOffset(1, row));
  fillWords(page.data() + cellOffset(1, kRows), kColumns, fill, 2);
  refreshRegion(edit.pages, edit.colours, edit.video, 1, row, kColumns, editRows(edit.area));
  markRowChanged(edit.pages);
}

void clearPage(const PageEdit& edit, Cell fill) {
  recordRows(edit, 1, kRows, 0);
  Page& page = writablePage(edit.pages, edit.pages.currentPage);
  fillWords(page.data(), kColumns * kRows, fill, 2);
  refreshScreen(edit.pages, edit.colours, edit.area, edit.video);
  edit.pages.pageSaved[static_cast<std::size_t>(edit.pages.currentPage - 1)] = true;
}

void clearEveryPage(const PageEdit& edit, const Colours& colours) {
  // Emptied directly, whatever the mode, unlike the record helpers.
  edit.animation.used = edit.animation.limit = 0;
  // The colours passed in make the blank cells, while the refresh below uses the editor's own.
  clearAllPages(edit.pages, colours);
  edit.pages.pageSaved.fill(true);
  refreshScreen(edit.pages, edit.colours, edit.area, edit.video);
}

void putRect(const PageEdit& edit, const CellRect& rect, const Page& source, const RecordChange& records) {
  // Records are settled before any cell changes, because a block placement is judged against the
  // destination as it was before.
  recordWrite(edit, edit.pages.currentPage, records);
  Page& page = writablePage(edit.pages, edit.pages.currentPage);
  const auto width = static_cast<std::size_t>(rectWidth(rect)) * 2;
  for (int row = rect.top; row <= rect.bottom; ++row) {
    // The same offset serves both pages: source is a whole page image, not a block packed from its
    // corner.
    const int at = cellOffset(rect.left, row);
    std::copy_n(source.begin() + at, width, page.begin() + at);
  }
  // Rows below the editable area belong to the message and status lines.
  refreshRegion(edit.pages, edit.colours, edit.video, rect.left, rect.top, rect.right,
                std::min(rect.bottom, editRows(edit.area)));
}

void putPage(const PageEdit& edit, int n, const Page& image, const RecordChange& records) {
  if (n < 1 || n > edit.pages.pageCount) return;
  recordWrite(edit, n, records);
  writablePage(edit.pages, n) = image;
  edit.pages.pageSaved[static_cast<std::size_t>(n - 1)] = false;
  // With layers shown, another page may be visible through the current one, so the screen is
  // redrawn for it as well.
  if (n == edit.pages.currentPage || edit.pages.layersShown) refreshScreen(edit.pages, edit.colours, edit.area, edit.video);
}

void applyRecords(const PageEdit& edit, std::span<const AnimationRecord> records) {
  // The behind image changes at the places alone: mended there, it need not be made again.
  const bool behindWasCurrent = behindImageCurrent(edit.pages);
  // All records go in before anything is shown, so each refresh sees the final cells.
  for (const AnimationRecord& r : records) applyRecord(edit.pages, r.where, r.what);
  int shown = -1;  // the cell undo brings the same place on every page
  for (const AnimationRecord& r : records) {
    const RecordPlace place = recordPlace(r.where, edit.pages.pageCount);
    // Only neighbouring repeats are skipped: places A, A, B, A are refreshed three times.
    if (!place.valid || place.offset == shown) continue;
    shown = place.offset;
    mendBehindImage(edit.pages, edit.colours, place.offset, behindWasCurrent);
    refreshCell(edit.pages, edit.colours, edit.area, edit.video, whereColumn(r.where), whereRow(r.where));
  }
}

void putAllPages(const PageEdit& edit, const std::vector<Page>& pages) { replaceAllPages(edit.pages, pages); }

void restoreRow(const PageEdit& edit, int row) {
  if (row < 1 || row > kRows) return;
  // No record change is passed, so the recording stays as it is.
  putRect(edit, CellRect{1, row, kColumns, row}, restoreCopy(edit.pages, edit.pages.currentPage));
}

}  // namespace vx

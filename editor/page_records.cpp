#include "editor/page_records.h"

#include <array>

#include "picture/animation_buffer.h"

namespace vx {
namespace {

constexpr int kCells = kColumns * kRows;

int cellIndex(int column, int row) { return (row - 1) * kColumns + (column - 1); }

bool inBlock(const CellRect& r, int column, int row) {
  return column >= r.left && column <= r.right && row >= r.top && row <= r.bottom;
}

// Where the block cell at (column, row) of the origin lands: the same wrap as the
// paste, at column 80 and at the last editable row (not at row 25, as a plain shift of
// the records would).
struct Landing {
  int column, row;
};
Landing landing(const BlockPlacement& p, int column, int row) {
  return {(p.column - 1 + column - p.block.left) % kColumns + 1, (p.row - 1 + row - p.block.top) % p.lastRow + 1};
}

// The first placement of a move: the block's own records travel with it. Records of
// the places it covers go (they lie under it now), and so do the records of block
// cells that found no empty place.
void recordMovedBlock(AnimationBuffer& b, const BlockPlacement& p) {
  // Which block cells land, and which places of the destination page they cover.
  std::array<bool, kCells> lands{}, covered{};
  for (int row = p.block.top; row <= p.block.bottom; ++row) {
    for (int column = p.block.left; column <= p.block.right; ++column) {
      const Landing to = landing(p, column, row);
      const Cell there = cellAt(p.mask, to.column, to.row);
      if (p.under && !isEmptyCell(cellCharacter(there), cellAttribute(there))) continue;
      lands[static_cast<std::size_t>(cellIndex(column, row))] = true;
      covered[static_cast<std::size_t>(cellIndex(to.column, to.row))] = true;
    }
  }
  // A record is judged by where it was before the move: a block cell's record goes
  // with it even when another block cell lands on its old place.
  rewriteRecordedCells(b, [&](AnimationRecord& r) {
    const int column = whereColumn(r.where), row = whereRow(r.where), page = wherePage(r.where);
    if (column > kColumns || row > kRows) return true;
    if (page == p.originPage && inBlock(p.block, column, row)) {
      if (!lands[static_cast<std::size_t>(cellIndex(column, row))]) return false;
      const Landing to = landing(p, column, row);
      r.where = cellWhere(to.column, to.row, p.page);
      return true;
    }
    return !(page == p.page && covered[static_cast<std::size_t>(cellIndex(column, row))]);
  });
}

// A copy, or a later stamp of a move: the cells of the source at the block's place are
// appended as new records where they landed.
void recordCopiedBlock(AnimationBuffer& b, const BlockPlacement& p) {
  recordBlock(b, BlockPaste{.source = p.source,
                            .sourceColumn = p.block.left,
                            .sourceRow = p.block.top,
                            .mask = p.mask,
                            .column = p.column,
                            .row = p.row,
                            .width = rectWidth(p.block),
                            .height = rectHeight(p.block),
                            .onlyWhereEmpty = p.under,
                            .page = p.page,
                            .lastRow = p.lastRow});
}

void recordMove(AnimationBuffer& b, const RecordMove& m, int page) {
  if (const auto& d = m.dropped) dropRecordedArea(b, d->left, d->top, d->right, d->bottom, page);
  if (const auto& r = m.moved) moveRecordedArea(b, r->left, r->top, r->right, r->bottom, m.columns, m.rows, page);
}

void recordPageCopy(AnimationBuffer& b, const PageCopy& copy, int page) {
  dropRecordedArea(b, 1, 1, kColumns, kRows, page);
  copyPageRecords(b, copy.from, page);
  // Copies the recording could not hold: the pages go back to what it holds.
  if (b.used == b.capacity) {
    b.replayPending = true;
    b.replaySpeed = 0;
  }
}

}  // namespace

void recordLost(const PageEdit& edit, int column, int row) {
  if (!edit.animation.animationMode) return;
  dropRecordedArea(edit.animation, column, row, column, row, edit.pages.currentPage);
}

void recordEdit(const PageEdit& edit, int column, int row, int page) {
  if (!edit.animation.animationMode) return;
  recordCell(edit.animation, edit.pages, column, row, page);
}

void recordShift(const PageEdit& edit, int row, int fromColumn, int toColumn, int by) {
  if (!edit.animation.animationMode) return;
  moveRecordedArea(edit.animation, fromColumn, row, toColumn, row, by, 0, edit.pages.currentPage);
}

void recordDelete(const PageEdit& edit, int column, int row) {
  if (!edit.animation.animationMode) return;
  recordLost(edit, column, row);
  // The recording now reproduces the row as it is: a replay asked for earlier would
  // only draw it again.
  edit.animation.replayPending = false;
}

void recordRows(const PageEdit& edit, int top, int bottom, int by) {
  if (!edit.animation.animationMode || top > bottom) return;
  if (by == 0) dropRecordedArea(edit.animation, 1, top, kColumns, bottom, edit.pages.currentPage);
  else moveRecordedArea(edit.animation, 1, top, kColumns, bottom, 0, by, edit.pages.currentPage);
}

void recordWrite(const PageEdit& edit, int page, const RecordChange& change) {
  AnimationBuffer& b = edit.animation;
  if (!b.animationMode) return;
  if (const auto* m = std::get_if<RecordMove>(&change)) recordMove(b, *m, page);
  if (const auto* p = std::get_if<BlockPlacement>(&change)) {
    if (p->carriesRecords) recordMovedBlock(b, *p);
    else recordCopiedBlock(b, *p);
  }
  if (const auto* c = std::get_if<PageCopy>(&change)) recordPageCopy(b, *c, page);
}

}  // namespace vx

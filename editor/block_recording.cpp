#include "editor/block_recording.h"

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

}  // namespace

void recordMovedBlock(AnimationBuffer& b, const BlockPlacement& p) {
  if (!b.animationMode) return;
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

void recordCopiedBlock(AnimationBuffer& b, const BlockPlacement& p, const Page& source) {
  if (!b.animationMode) return;
  recordBlock(b, BlockPaste{.source = source,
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

void recordErasedBlock(AnimationBuffer& b, const CellRect& block, int page) {
  if (!b.animationMode) return;
  dropRecordedArea(b, block.left, block.top, block.right, block.bottom, page);
}

void recordDeletedBlock(AnimationBuffer& b, const CellRect& block, int page) {
  if (!b.animationMode) return;
  dropRecordedArea(b, block.left, block.top, block.right, block.bottom, page);
  moveRecordedArea(b, block.right + 1, block.top, kColumns, block.bottom, -rectWidth(block), 0, page);
}

}  // namespace vx

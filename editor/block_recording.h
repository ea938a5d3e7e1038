// What the block operations record in Animator mode, so that replaying the records up
// to the limit onto blank pages still gives the pages. Outside Animator mode every
// hook does nothing.
#pragma once
#include "picture/animation_record.h"
#include "core/cell.h"

namespace vx {

// One placement of a floating block: the marked block of the origin page laid at
// (column, row) of page, wrapping at column 80 and at lastRow (the editable rows).
// mask is the destination page as it was before the block landed; with under the
// block lands only where that is empty.
struct BlockPlacement {
  CellRect block;
  int originPage = 1;
  int page = 1;
  int column = 1, row = 1;
  bool under = false;
  const Page& mask;
  int lastRow = kRows;
};

// The first placement of a move: the block's own records travel with it, so that the
// replay draws it where it now lies. Records of the places it covers go (they lie
// under it now), and so do the records of block cells that found no empty place.
void recordMovedBlock(AnimationBuffer& b, const BlockPlacement& p);
// A copy, or a later stamp of a move: the cells of source at the block's place are
// appended as new records where they landed.
void recordCopiedBlock(AnimationBuffer& b, const BlockPlacement& p, const Page& source);
// The block's cells became blanks.
void recordErasedBlock(AnimationBuffer& b, const CellRect& block, int page);
// The block's cells went and the rest of each row moved left into their place.
void recordDeletedBlock(AnimationBuffer& b, const CellRect& block, int page);

}  // namespace vx

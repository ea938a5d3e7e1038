/*
 * Finds for each cell of a page the record that last changed it, and rewrites a cell together with
 * that record; the number latestChanges finds serves as n.
 */
#include "editor/recorded_colours.h"

namespace vx {

LatestChanges latestChanges(const AnimationBuffer& b, int page) {
  LatestChanges latest{};
  for (int n = 1; n <= b.limit; ++n) {
    const AnimationRecord& r = b.record(n);
    if (!isCellRecord(r) || r.what == 0 || wherePage(r.where) != page) continue;
    if (whereRow(r.where) > kRows || whereColumn(r.where) > kColumns) continue;  // no such cell
    // Records are walked upwards, so a later change of the same cell overwrites an earlier number.
    latest[static_cast<std::size_t>((whereRow(r.where) - 1) * kColumns + whereColumn(r.where) - 1)] = n;
  }
  return latest;
}

bool recolourRecordedCell(const PageEdit& edit, int n, int column, int row, Attribute attribute) {
  const Cell now = cellAt(currentPageImage(edit.pages), column, row);
  return rewriteRecordedCell(edit, n, column, row, makeCell(cellCharacter(now), attribute));
}

bool rewriteRecordedCell(const PageEdit& edit, int n, int column, int row, Cell cell) {
  if (cell == 0) return false;
  edit.animation.record(n).what = cell;
  // Record n already holds the new cell, so no further record is made.
  putCell(edit, column, row, cell, Recording::Never);
  return true;
}

}  // namespace vx

/*
 * Keeps a recording in an array with a gap: records 1 to limit sit at the front, the remaining
 * used - limit records form a tail at the very end, and new records go into the gap. Recording in
 * the middle is therefore cheap, as the tail need not move. closeGap joins the two parts for
 * functions that need one unbroken run, and openGap parts them again. A snapshot holds both parts
 * so that the recording can be put back.
 */
#include "picture/animation_buffer.h"

#include <algorithm>
#include <new>

#include "picture/page_store.h"

namespace vx {
namespace {

constexpr int kLastPage = 8;
// The first allocation of a recording; each later one doubles the array, so that
// recording at the limit stays cheap on the average however long the recording grows.
constexpr std::int64_t kFirstRoom = 1024;

using RecordIt = std::vector<AnimationRecord>::iterator;

RecordIt beforeLimitBegin(AnimationBuffer& b) { return b.records.begin(); }
RecordIt beforeLimitEnd(AnimationBuffer& b) { return b.records.begin() + b.limit; }
int tailLength(const AnimationBuffer& b) { return b.used - b.limit; }
int room(const AnimationBuffer& b) { return static_cast<int>(b.records.size()); }
RecordIt tailBegin(AnimationBuffer& b) { return b.records.end() - tailLength(b); }

bool inRectangle(std::uint16_t where, int left, int top, int right, int bottom) {
  const int column = whereColumn(where), row = whereRow(where);
  return column >= left && column <= right && row >= top && row <= bottom;
}

bool cellOfPageIn(const AnimationRecord& r, int page, int left, int top, int right, int bottom) {
  return isCellRecord(r) && wherePage(r.where) == page && inRectangle(r.where, left, top, right, bottom);
}

// The page bits of a cell `where` replaced.
std::uint16_t onPage(std::uint16_t where, int page) {
  return static_cast<std::uint16_t>(wherePlace(where) | (page - 1));
}

// Appends at the limit, into the gap. The caller has made room.
void append(AnimationBuffer& b, AnimationRecord r) {
  // Raising both counts together keeps the tail's length, and so its place, unchanged.
  ++b.limit;
  ++b.used;
  b.record(b.limit) = r;
}

bool full(AnimationBuffer& b) { return !hasRoomForOne(b); }

// Removes the records before the limit that match, keeping the order of the rest;
// the tail stays where it is.
template <typename Match>
void removeBeforeLimit(AnimationBuffer& b, Match match) {
  const auto kept = std::remove_if(beforeLimitBegin(b), beforeLimitEnd(b), match);
  const auto removed = static_cast<int>(beforeLimitEnd(b) - kept);
  b.limit -= removed;
  b.used -= removed;
}

}  // namespace

bool recordCell(AnimationBuffer& b, const PageStore& pages, int column, int row, int page) {
  const Page& image = pageImage(pages, page);
  const int at = cellOffset(column, row);
  return recordCell(b, cellWhere(column, row, page), makeCell(image[at], image[at + 1]));
}

// Content 0 marks a movement: findLastAt can find it, while findLastChange passes over it.
bool recordMovement(AnimationBuffer& b, int column, int row, int page) {
  return recordCell(b, cellWhere(column, row, page), 0);
}

bool ensureRoom(AnimationBuffer& b, int records, GapState gap) {
  const int had = room(b);
  if (records <= had) return true;
  const std::int64_t wanted = std::min(records, b.capacity);
  if (wanted <= had) return false;
  // At least doubles the array, up to the capacity: with room for 1024, a request for 1025 gives
  // 2048, or 1500 if that is the capacity.
  const std::int64_t grown = std::min<std::int64_t>(std::max({wanted, kFirstRoom, 2 * std::int64_t{had}}), b.capacity);
  try {
    b.records.resize(static_cast<std::size_t>(grown));
  } catch (const std::bad_alloc&) {
    // Memory ran out before the capacity: the recording is full where it stands.
    b.capacity = had;
    return false;
  }
  if (gap == GapState::Open) {
    // resize adds room behind the tail, so the tail must move to the new end. The copy runs
    // backward because the two places overlap when the growth is smaller than the tail.
    const int tail = std::clamp(tailLength(b), 0, had);
    std::copy_backward(b.records.begin() + (had - tail), b.records.begin() + had, b.records.end());
  }
  return records <= room(b);
}

// Neither this nor openGap notes the state of the gap, so the caller must keep track of it and
// tell ensureRoom.
void closeGap(AnimationBuffer& b) { std::copy(tailBegin(b), b.records.end(), beforeLimitEnd(b)); }

void openGap(AnimationBuffer& b) {
  std::copy_backward(beforeLimitEnd(b), b.records.begin() + b.used, b.records.end());
}

// Record n is at index n - 1. Records in the tail are refused; those between n and the limit move
// down one and the gap grows.
bool deleteRecord(AnimationBuffer& b, int n) {
  if (n < 1 || n > b.limit) return false;
  std::copy(b.records.begin() + n, beforeLimitEnd(b), b.records.begin() + (n - 1));
  --b.limit;
  --b.used;
  return true;
}

bool recordCommand(AnimationBuffer& b, std::uint16_t where) {
  if (full(b)) return false;
  append(b, {where, 0});
  return true;
}

// The gap must be closed. With limit 3 and used 5, records 4 and 5 move up one place, the command
// becomes record 4, and limit and used end at 4 and 6.
bool insertCommandGapClosed(AnimationBuffer& b, std::uint16_t where) {
  if (b.used >= b.capacity || !ensureRoom(b, b.used + 1, GapState::Closed)) return false;
  std::copy_backward(beforeLimitEnd(b), b.records.begin() + b.used, b.records.begin() + b.used + 1);
  append(b, {where, 0});
  return true;
}

bool removeRecordGapClosed(AnimationBuffer& b, int n) {
  if (n < 1 || n > b.used) return false;
  std::copy(b.records.begin() + n, b.records.begin() + b.used, b.records.begin() + (n - 1));
  // The limit follows only a removal at or before it: limit 3 becomes 2 when record 2 goes, but
  // stays 3 when record 5 goes.
  if (n <= b.limit) --b.limit;
  --b.used;
  return true;
}

int findLastAt(const AnimationBuffer& b, int column, int row, int page) {
  const std::uint16_t where = cellWhere(column, row, page);
  for (int n = b.limit; n >= 1; --n)
    if (b.record(n).where == where) return n;
  return 0;
}

int findLastChange(const AnimationBuffer& b, std::uint16_t where) {
  if (isCommandWhere(where)) return 0;
  for (int n = b.limit; n >= 1; --n) {
    const AnimationRecord& r = b.record(n);
    if (r.where == where && r.what != 0) return n;
  }
  return 0;
}

// The search starts at n itself, so a pause there is found; an n past the end starts at the last
// record. 0 means none.
int findPauseBefore(const AnimationBuffer& b, int n) {
  for (n = std::min(n, static_cast<int>(b.used)); n >= 1; --n) {
    const AnimationRecord& r = b.record(n);
    if (isLiveCommand(r) && isPauseKind(commandKind(r.where))) return n;
  }
  return 0;
}

void moveRecordedArea(AnimationBuffer& b, int left, int top, int right, int bottom, int columnShift, int rowShift,
                      int page) {
  // Shifts of any size and sign wrap round the page.
  const int dc = (columnShift % kColumns + kColumns) % kColumns;
  const int dr = (rowShift % kRows + kRows) % kRows;
  for (auto it = beforeLimitBegin(b); it != beforeLimitEnd(b); ++it) {
    if (!cellOfPageIn(*it, page, left, top, right, bottom)) continue;
    // The wrap is worked out counting from 0: column 1 shifted by -1 has dc = kColumns - 1 and
    // lands on kColumns.
    const int column = (whereColumn(it->where) - 1 + dc) % kColumns + 1;
    const int row = (whereRow(it->where) - 1 + dr) % kRows + 1;
    it->where = cellWhere(column, row, page);
  }
}

void dropRecordedArea(AnimationBuffer& b, int left, int top, int right, int bottom, int page) {
  removeBeforeLimit(b, [&](const AnimationRecord& r) { return cellOfPageIn(r, page, left, top, right, bottom); });
}

// Only cell records before the limit are offered to rewrite, and a false answer drops the record;
// commands always stay.
void rewriteRecordedCells(AnimationBuffer& b, const std::function<bool(AnimationRecord&)>& rewrite) {
  removeBeforeLimit(b, [&](AnimationRecord& r) { return isCellRecord(r) && !rewrite(r); });
}

int recordBlock(AnimationBuffer& b, const BlockPaste& p) {
  // Only what lies on the source page can be read.
  const int width = std::min(p.width, kColumns - p.sourceColumn + 1);
  const int height = std::min(p.height, kRows - p.sourceRow + 1);
  // Kept at 1 or more because rows are taken modulo lastRow. A paste that starts on lastRow
  // continues on row 1.
  const int lastRow = std::clamp(p.lastRow, 1, kRows);
  int appended = 0;
  for (int dy = 0; dy < height; ++dy) {
    const int row = (p.row - 1 + dy) % lastRow + 1;
    for (int dx = 0; dx < width; ++dx) {
      if (full(b)) return appended;
      const int column = (p.column - 1 + dx) % kColumns + 1;
      const int to = cellOffset(column, row);
      if (p.onlyWhereEmpty && !isEmptyCell(p.mask[to], p.mask[to + 1])) continue;
      const int from = cellOffset(p.sourceColumn + dx, p.sourceRow + dy);
      append(b, {cellWhere(column, row, p.page), makeCell(p.source[from], p.source[from + 1])});
      ++appended;
    }
  }
  return appended;
}

void copyPageRecords(AnimationBuffer& b, int from, int to) {
  if (from < 1 || from > kLastPage || to < 1 || to > kLastPage) return;
  // last is fixed before the loop so that the appended copies are not copied in turn; with from
  // equal to to, that would go on until the buffer was full.
  for (int n = 1, last = b.limit; n <= last && !full(b); ++n) {
    const AnimationRecord r = b.record(n);
    if (isCellRecord(r) && wherePage(r.where) == from) append(b, {onPage(r.where, to), r.what});
  }
}

void dropPagesAbove(AnimationBuffer& b, int pageCount) {
  // The first used records are taken as one run, so the gap must be closed.
  const auto end = b.records.begin() + b.used;
  const auto kept = std::remove_if(b.records.begin(), end, [pageCount](const AnimationRecord& r) {
    return isCellRecord(r) &&
           (wherePage(r.where) > pageCount || whereRow(r.where) > kRows || whereColumn(r.where) > kColumns);
  });
  b.used = static_cast<int>(kept - b.records.begin());
}

// When several live commands name the same slot, the last one's record number wins. Slots without
// one hold -1, and arguments of kUsableSlots or more are ignored.
std::array<int, kUsableSlots> slotPositions(const AnimationBuffer& b, int kind) {
  std::array<int, kUsableSlots> positions;
  positions.fill(-1);
  for (int n = 1; n <= b.used; ++n) {
    const AnimationRecord& r = b.record(n);
    if (!isLiveCommand(r) || commandKind(r.where) != kind) continue;
    const int slot = commandArgument(r.where);
    if (slot < kUsableSlots) positions[static_cast<std::size_t>(slot)] = n;
  }
  return positions;
}

void takeSnapshot(AnimationBuffer& b) {
  RecordingSnapshot& s = b.snapshot;
  // The copy keeps its allocation, so later snapshots only copy the records in use.
  s.records.assign(beforeLimitBegin(b), beforeLimitEnd(b));
  // The tail follows directly, so the copy has no gap and s.limit marks where the parts meet.
  s.records.insert(s.records.end(), tailBegin(b), b.records.end());
  s.used = b.used;
  s.limit = b.limit;
  s.taken = true;
}

void restoreSnapshot(AnimationBuffer& b) {
  RecordingSnapshot& s = b.snapshot;
  // With no undo point taken there is nothing to go back to; the recording stays.
  if (!s.taken || !ensureRoom(b, s.used)) return;
  // Both counts must be set before tailBegin, which works out the tail's place from them. The
  // array may have grown since the snapshot, so the tail goes against its present end.
  b.used = s.used;
  b.limit = s.limit;
  std::copy_n(s.records.begin(), s.limit, b.records.begin());
  std::copy(s.records.begin() + s.limit, s.records.end(), tailBegin(b));
}

}  // namespace vx

// The operations that append, rewrite, delete and find records in the animation
// buffer. They touch only the records and the counters; what they mean for the pages
// and the screen is the caller's (animation/cell_undo.h, the editing commands).
//
// Record numbers are 1-based and 0 means none. While editing, the gap is open: records
// 1..limit lie at the front of the array and the used - limit records after the limit
// (the tail) at its very end, so recording at the limit never moves the tail. The
// operations that work "before the limit" see records 1..limit only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "picture/animation_record.h"
#include "core/cell.h"

namespace vx {

struct PageStore;

// Which record at the limit a new cell record takes the place of.
enum class RecordRule {
  // Only a movement record for the same place: a resting cursor leaves one record and
  // the change made there replaces it.
  Editing,
  // Drawing a file: also a cell record for the same place (a cell drawn over keeps
  // only its last look) and a movement record for any place (the cursor went there to
  // draw this). A pause or marker at the limit is always kept. Replacing needs no
  // room, so it goes on in a full buffer.
  Drawing,
};

// Grows the array to hold at least `records` records, never past the capacity; false
// when it cannot (the capacity, or no memory left). With the gap open the tail moves to
// the new end of the array; with it closed every record keeps its place.
enum class GapState { Open, Closed };
bool ensureRoom(AnimationBuffer& b, int records, GapState gap = GapState::Open);

// Room for one more record at the limit, the gap open.
inline bool hasRoomForOne(AnimationBuffer& b) {
  return b.used < b.capacity && (b.used < static_cast<int>(b.records.size()) || ensureRoom(b, b.used + 1));
}

// Makes n more records at the limit (0 < n <= capacity - used) and answers the first,
// for the caller to fill; null when the memory for them cannot be had, which changes
// nothing. A load appends a run of cells through here, with one check for the run.
inline AnimationRecord* appendRecords(AnimationBuffer& b, int n) {
  if (b.used + n > static_cast<int>(b.records.size()) && !ensureRoom(b, b.used + n)) return nullptr;
  AnimationRecord* const first = b.records.data() + b.limit;
  b.limit += n;
  b.used += n;
  return first;
}

// Appends (where, cell) at the limit, or replaces the record there as the rule says.
// A full buffer appends nothing. True when recorded. Inline: a load records every cell
// it draws through here.
inline bool recordCell(AnimationBuffer& b, std::uint16_t where, std::uint16_t cell,
                       RecordRule rule = RecordRule::Editing) {
  if (b.limit > 0) {
    AnimationRecord& last = b.record(b.limit);
    const bool replaces = rule == RecordRule::Drawing ? last.where == where || isMovementRecord(last)
                                                      : b.used < b.capacity && last == AnimationRecord{where, 0};
    if (replaces) {
      last = {where, cell};
      return true;
    }
  }
  if (!hasRoomForOne(b)) {
    if (b.used > b.capacity) b.used = b.capacity;
    return false;
  }
  ++b.limit;
  ++b.used;
  b.record(b.limit) = {where, cell};
  return true;
}
// The cell as the page now holds it (the caller has already changed it).
bool recordCell(AnimationBuffer& b, const PageStore& pages, int column, int row, int page);
// Where the cursor stands: a record that changes nothing.
bool recordMovement(AnimationBuffer& b, int column, int row, int page);

// The tail goes back behind record limit, so that all used records are contiguous,
// and out to the end of the array again.
void closeGap(AnimationBuffer& b);
void openGap(AnimationBuffer& b);

// Removes record n (1 <= n <= limit); the records after it up to the limit move
// down. False for any other n, which changes nothing.
bool deleteRecord(AnimationBuffer& b, int n);

// A command record (a pause) at the limit, into the gap; false when the buffer is full.
bool recordCommand(AnimationBuffer& b, std::uint16_t where);
// With the gap closed (the marker and include dialogs): a command record goes in at
// the limit and the records after it move up one place; false when the buffer is full.
bool insertCommandGapClosed(AnimationBuffer& b, std::uint16_t where);
// With the gap closed: record n of all used records goes; the limit drops with it when
// the record lay before it. False for an n outside 1..used.
bool removeRecordGapClosed(AnimationBuffer& b, int n);

// The latest record before the limit at that place, movement records included.
int findLastAt(const AnimationBuffer& b, int column, int row, int page);
// The latest record before the limit that changed the cell `where` names; 0 for a
// command `where`.
int findLastChange(const AnimationBuffer& b, std::uint16_t where);
// The latest live pause at or before record n (n is cut to the records held).
int findPauseBefore(const AnimationBuffer& b, int n);

// Shifts the places of the page's cell records before the limit that lie in the
// rectangle by columnShift and rowShift, wrapping at 80 columns and 25 rows.
void moveRecordedArea(AnimationBuffer& b, int left, int top, int right, int bottom, int columnShift, int rowShift,
                      int page);
// Removes the page's cell records before the limit that lie in the rectangle.
void dropRecordedArea(AnimationBuffer& b, int left, int top, int right, int bottom, int page);

// Every cell record before the limit passes through rewrite, which may change its
// `where` or answer false to remove the record; the order of the rest is kept and the
// tail stays. For rewrites a rectangle shift cannot say, such as a block that wraps at
// the editable rows or lands only on empty cells.
void rewriteRecordedCells(AnimationBuffer& b, const std::function<bool(AnimationRecord&)>& rewrite);

// A pasted block, appended at the limit until the gap is full. The source is the
// width x height rectangle of source from (sourceColumn, sourceRow); it lands at
// (column, row), wrapping to column 1 past column 80 and to row 1 past lastRow (the
// editable rows). mask is the destination page before the paste: with
// onlyWhereEmpty a cell is recorded only where its mask cell is empty. Returns the
// number of records appended.
struct BlockPaste {
  const Page& source;
  int sourceColumn = 1, sourceRow = 1;
  const Page& mask;
  int column = 1, row = 1, width = 0, height = 0;
  bool onlyWhereEmpty = false;
  int page = 1;
  int lastRow = kRows;
};
int recordBlock(AnimationBuffer& b, const BlockPaste& paste);

// Appends a copy of every cell record of page `from` before the limit, as a record of
// page `to`, while there is room.
void copyPageRecords(AnimationBuffer& b, int from, int to);

// Removes the cell records of pages above pageCount from the contiguous records
// 1..used (the gap closed, as a load leaves them), and those naming rows 26-32 or
// columns 81-128, which lie on no page: playing one would write past the page.
// Commands stay. The limit is the caller's to set.
void dropPagesAbove(AnimationBuffer& b, int pageCount);

// Per slot 0-9 the number of its marker (command::Marker) or include
// (command::Include) record among all used records, the gap closed; -1 for none.
// A later record of the same slot wins.
std::array<int, kUsableSlots> slotPositions(const AnimationBuffer& b, int kind);

// The undo point: records, tail and counters, taken and put back whole.
void takeSnapshot(AnimationBuffer& b);
void restoreSnapshot(AnimationBuffer& b);

}  // namespace vx

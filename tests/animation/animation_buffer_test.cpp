// The record operations against their rules: the gap, the limit and the tail.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "picture/animation_buffer.h"
#include "picture/page_store.h"
#include "picture/page_writes.h"

namespace vx {
namespace {

constexpr std::uint16_t kA = makeCell('A', 0x07), kB = makeCell('B', 0x07), kC = makeCell('C', 0x1E);

// Records 1..limit, as they lie before the limit.
std::vector<AnimationRecord> beforeLimit(const AnimationBuffer& b) {
  // Record numbers are 1-based and the array is 0-based, so record n lies at index n - 1 and the
  // range ends just before index limit.
  return {b.records.begin(), b.records.begin() + b.limit};
}
// The tail, in order, at the very end of the array.
std::vector<AnimationRecord> tail(const AnimationBuffer& b) {
  // used counts both parts, so used - limit is the length of the tail. This holds only while the
  // gap is open; with it closed the tail follows the limit directly.
  return {b.records.end() - (b.used - b.limit), b.records.end()};
}

// A buffer holding the records before the limit and the tail, the gap open.
AnimationBuffer buffer(int capacity, const std::vector<AnimationRecord>& before,
                       const std::vector<AnimationRecord>& after = {}) {
  // The array may be shorter than the capacity until ensureRoom has run, so that call must come
  // before the copies. The two lists together may not exceed the capacity, or they would overlap.
  // With capacity 10 and one record in each, they land at indexes 0 and 9, giving limit 1 and used
  // 2.
  AnimationBuffer b = makeAnimationBuffer(capacity);
  ensureRoom(b, capacity);
  std::copy(before.begin(), before.end(), b.records.begin());
  std::copy(after.begin(), after.end(), b.records.end() - static_cast<std::ptrdiff_t>(after.size()));
  b.limit = static_cast<int>(before.size());
  b.used = static_cast<int>(before.size() + after.size());
  return b;
}

// A value of 0 would make this a movement record, which is what move builds.
AnimationRecord cell(int column, int row, int page, std::uint16_t what) { return {cellWhere(column, row, page), what}; }
AnimationRecord move(int column, int row, int page) { return {cellWhere(column, row, page), 0}; }

// Each case puts one or two records through the rule that decides whether the record at the limit
// is replaced or a new one is added. Editing replaces only a movement at the very same place and
// page; drawing also replaces a change at that place, and a movement from anywhere on the page.
TEST(AnimationBuffer, RecordCellReplacesTheRecordAtTheLimitByItsRule) {
  constexpr RecordRule kEditing = RecordRule::Editing, kDrawing = RecordRule::Drawing;
  const AnimationRecord pause{0x0108, 0};
  struct Case {
    const char* what;
    RecordRule rule;
    std::vector<AnimationRecord> before;
    AnimationRecord recorded;
    std::vector<AnimationRecord> expect;
  };
  const Case cases[] = {
      {"two movements at one place collapse", kEditing, {move(1, 1, 1)}, move(1, 1, 1), {move(1, 1, 1)}},
      {"a change replaces the movement where the cursor rests", kEditing, {move(5, 1, 1)}, cell(5, 1, 1, kA),
       {cell(5, 1, 1, kA)}},
      {"a movement elsewhere stays", kEditing, {move(4, 1, 1)}, cell(5, 1, 1, kA), {move(4, 1, 1), cell(5, 1, 1, kA)}},
      {"the same place on another page stays", kEditing, {move(5, 1, 2)}, cell(5, 1, 1, kA),
       {move(5, 1, 2), cell(5, 1, 1, kA)}},
      {"a change is never overwritten", kEditing, {cell(5, 1, 1, kA)}, cell(5, 1, 1, kB),
       {cell(5, 1, 1, kA), cell(5, 1, 1, kB)}},
      {"a movement after a change is added", kEditing, {cell(5, 1, 1, kA)}, move(5, 1, 1),
       {cell(5, 1, 1, kA), move(5, 1, 1)}},
      {"drawing: a cell drawn over keeps its last look", kDrawing, {cell(5, 1, 1, kA)}, cell(5, 1, 1, kB),
       {cell(5, 1, 1, kB)}},
      {"drawing: the movement that led there is replaced", kDrawing, {move(4, 1, 1)}, cell(5, 1, 1, kA),
       {cell(5, 1, 1, kA)}},
      {"drawing: another cell stays", kDrawing, {cell(4, 1, 1, kA)}, cell(5, 1, 1, kB),
       {cell(4, 1, 1, kA), cell(5, 1, 1, kB)}},
      {"drawing: the same place on another page stays", kDrawing, {cell(5, 1, 2, kA)}, cell(5, 1, 1, kB),
       {cell(5, 1, 2, kA), cell(5, 1, 1, kB)}},
      {"drawing: a pause is kept", kDrawing, {pause}, cell(5, 1, 1, kA), {pause, cell(5, 1, 1, kA)}},
  };
  // The extra record at (9, 9) is the tail. It must come through unchanged whether the limit
  // stays, as in a replacement, or grows by one.
  for (const Case& c : cases) {
    AnimationBuffer b = buffer(10, c.before, {cell(9, 9, 1, kC)});
    EXPECT_TRUE(recordCell(b, c.recorded.where, c.recorded.what, c.rule)) << c.what;
    EXPECT_EQ(beforeLimit(b), c.expect) << c.what;
    EXPECT_EQ(tail(b), std::vector{cell(9, 9, 1, kC)}) << c.what;
    EXPECT_EQ(b.used, b.limit + 1) << c.what;
  }

  // A full buffer still takes a drawn cell over the record it replaces, and no other.
  AnimationBuffer full = buffer(2, {cell(1, 1, 1, kA), move(2, 1, 1)});
  // The movement at (2, 1) gives up its slot to the cell at (3, 1), and the second call overwrites
  // that same slot, so used stays at 2. The cell at (4, 1) would need a third record and is
  // refused.
  EXPECT_TRUE(recordCell(full, cellWhere(3, 1, 1), kB, kDrawing));
  EXPECT_TRUE(recordCell(full, cellWhere(3, 1, 1), kC, kDrawing));
  EXPECT_FALSE(recordCell(full, cellWhere(4, 1, 1), kA, kDrawing));
  EXPECT_EQ(beforeLimit(full), (std::vector{cell(1, 1, 1, kA), cell(3, 1, 1, kC)}));
}

// One record before the limit and three after it leave four free places of eight. The first two
// calls fill two of them and raise limit from 1 to 3 and used from 4 to 6, without touching the
// tail.
TEST(AnimationBuffer, RecordingBeforeTheEndLandsBetweenTheLimitAndTheTail) {
  const std::vector<AnimationRecord> after{cell(1, 2, 1, kB), cell(2, 2, 1, kC), {0x0108, 0}};
  AnimationBuffer b = buffer(8, {cell(1, 1, 1, kA)}, after);
  recordCell(b, cellWhere(3, 3, 1), kC);
  recordMovement(b, 4, 3, 1);
  EXPECT_EQ(beforeLimit(b), (std::vector{cell(1, 1, 1, kA), cell(3, 3, 1, kC), move(4, 3, 1)}));
  EXPECT_EQ(tail(b), after);
  EXPECT_EQ(b.limit, 3);
  EXPECT_EQ(b.used, 6);

  // Full: nothing more, not even a movement over the last record.
  recordCell(b, cellWhere(5, 3, 1), kA);
  // Neither cell lies at (4, 3), so the movement there stays and both are added: limit becomes 5
  // and used 8, the capacity. The refused calls below must leave all of this as it is.
  recordCell(b, cellWhere(6, 3, 1), kA);
  EXPECT_FALSE(recordMovement(b, 7, 3, 1));
  EXPECT_FALSE(recordCell(b, cellWhere(4, 3, 1), kA));
  EXPECT_EQ(b.used, 8);
  EXPECT_EQ(b.record(5), cell(6, 3, 1, kA));
  EXPECT_EQ(tail(b), after);
}

// This overload reads the cell from the page instead of taking a value. The buffer gets no
// ensureRoom here, so recordCell has to make the room itself.
TEST(AnimationBuffer, RecordCellTakesThePagesCell) {
  PageStore pages = makePageStore(2, Colours{});
  // Only the character byte is written. The 0x0F expected below is the attribute that
  // makePageStore gave the cell from the default Colours. (80, 25) is the last cell of a page, so
  // an offset error would show.
  writablePage(pages, 2)[static_cast<std::size_t>(cellOffset(80, 25))] = 'Z';
  AnimationBuffer b = makeAnimationBuffer(4);
  recordCell(b, pages, 80, 25, 2);
  EXPECT_EQ(b.record(1), cell(80, 25, 2, makeCell('Z', 0x0F)));
}

// With the gap closed, records 1 to used lie in one unbroken run from index 0, here indexes 0 to
// 3. Opening it must put the last two back at the end of the twenty, in the same order.
TEST(AnimationBuffer, GapClosesAndOpensAroundTheTail) {
  const std::vector<AnimationRecord> before{cell(1, 1, 1, kA), cell(2, 1, 1, kB)};
  const std::vector<AnimationRecord> after{cell(3, 1, 1, kC), {0x0318, 0}};
  AnimationBuffer b = buffer(20, before, after);
  closeGap(b);
  EXPECT_EQ(std::vector(b.records.begin(), b.records.begin() + 4),
            (std::vector{before[0], before[1], after[0], after[1]}));
  openGap(b);
  EXPECT_EQ(beforeLimit(b), before);
  EXPECT_EQ(tail(b), after);
}

TEST(AnimationBuffer, MovesAndDropsChangeOnlyThePagesRecordsBeforeTheLimit) {
  const AnimationRecord pause{0x0108, 0};
  const std::vector<AnimationRecord> before{cell(1, 1, 1, kA), move(2, 5, 1), pause, cell(1, 1, 2, kB),
                                            cell(80, 25, 1, kC), cell(40, 12, 1, kA)};
  // The tail holds two cells of page 1 at places the edits below cover, so an edit that ran past
  // the limit would change them.
  const std::vector<AnimationRecord> after{cell(1, 1, 1, kB), cell(2, 5, 1, kC)};
  struct Case {
    const char* what;
    void (*edit)(AnimationBuffer&);
    std::vector<AnimationRecord> expect;
  };
  // Shifts wrap within 80 columns and 25 rows. In the third case -161 is two full widths and one
  // column, so column 1 goes to 80 and column 2 to 1, while 51 is two full heights and one row, so
  // row 1 goes to 2 and row 5 to 6. The rectangle selects by the old place only: (40, 12) may
  // leave it for (43, 12).
  const Case cases[] = {
      {"column shift -1 over the whole page wraps column 1 to 80",
       [](AnimationBuffer& b) { moveRecordedArea(b, 1, 1, 80, 25, -1, 0, 1); },
       {cell(80, 1, 1, kA), move(1, 5, 1), pause, cell(1, 1, 2, kB), cell(79, 25, 1, kC), cell(39, 12, 1, kA)}},
      {"row shift +1 wraps row 25 to row 1",
       [](AnimationBuffer& b) { moveRecordedArea(b, 1, 1, 80, 25, 0, 1, 1); },
       {cell(1, 2, 1, kA), move(2, 6, 1), pause, cell(1, 1, 2, kB), cell(80, 1, 1, kC), cell(40, 13, 1, kA)}},
      {"shifts of more than a page wrap too",
       [](AnimationBuffer& b) { moveRecordedArea(b, 1, 1, 2, 5, -161, 51, 1); },
       {cell(80, 2, 1, kA), move(1, 6, 1), pause, cell(1, 1, 2, kB), cell(80, 25, 1, kC), cell(40, 12, 1, kA)}},
      {"a rectangle takes only what lies in it",
       [](AnimationBuffer& b) { moveRecordedArea(b, 2, 2, 40, 12, 3, 0, 1); },
       {cell(1, 1, 1, kA), move(5, 5, 1), pause, cell(1, 1, 2, kB), cell(80, 25, 1, kC), cell(43, 12, 1, kA)}},
      {"a drop keeps the order of the rest and every command",
       [](AnimationBuffer& b) { dropRecordedArea(b, 1, 1, 2, 25, 1); },
       {pause, cell(1, 1, 2, kB), cell(80, 25, 1, kC), cell(40, 12, 1, kA)}},
      {"a drop on another page", [](AnimationBuffer& b) { dropRecordedArea(b, 1, 1, 80, 25, 2); },
       {cell(1, 1, 1, kA), move(2, 5, 1), pause, cell(80, 25, 1, kC), cell(40, 12, 1, kA)}},
  };
  for (const Case& c : cases) {
    AnimationBuffer b = buffer(16, before, after);
    c.edit(b);
    EXPECT_EQ(beforeLimit(b), c.expect) << c.what;
    EXPECT_EQ(tail(b), after) << c.what;
    // A drop must lower used together with limit, so their difference stays the length of the
    // tail.
    EXPECT_EQ(b.used - b.limit, 2) << c.what;
  }
}

// The searches answer a 1-based record number, or 0 when nothing fits. The tail repeats the cell
// at (3, 3) and holds a live key pause, so a search going past the limit would answer a number
// above 6.
TEST(AnimationBuffer, SearchesLookBeforeTheLimitOnly) {
  const std::vector<AnimationRecord> before{cell(3, 3, 1, kA), {0x0110 + 5 * 512, 0}, move(3, 3, 1),
                                            {0x0118, 0},       {0x0108, 0x0001},     cell(3, 3, 2, kB)};
  const AnimationBuffer b = buffer(16, before, {cell(3, 3, 1, kC), {0x0108, 0}});
  EXPECT_EQ(findLastAt(b, 3, 3, 1), 3);  // the movement record counts
  EXPECT_EQ(findLastAt(b, 3, 3, 2), 6);
  EXPECT_EQ(findLastAt(b, 4, 3, 1), 0);
  EXPECT_EQ(findLastChange(b, cellWhere(3, 3, 1)), 1);  // it does not
  // Record 5 has this very place and a value other than 0, but it is a command, and commands are
  // no changes of a cell.
  EXPECT_EQ(findLastChange(b, 0x0108), 0);
  // A pause whose `what` has low bits set is dead; markers are no pauses.
  EXPECT_EQ(findPauseBefore(b, b.limit), 2);
  EXPECT_EQ(findPauseBefore(b, 1), 0);
}

// Both refused numbers sit just outside the range 1 to limit: 0 is below it, and 4 is the first
// record of the tail. Deleting record 2 moves record 3 down and keeps the order.
TEST(AnimationBuffer, DeleteRecordTakesOnlyRecordsBeforeTheLimit) {
  const std::vector<AnimationRecord> after{cell(9, 9, 1, kC)};
  AnimationBuffer b = buffer(8, {cell(1, 1, 1, kA), cell(2, 1, 1, kB), cell(3, 1, 1, kC)}, after);
  EXPECT_FALSE(deleteRecord(b, 0));
  EXPECT_FALSE(deleteRecord(b, 4));  // after the limit
  EXPECT_TRUE(deleteRecord(b, 2));
  EXPECT_EQ(beforeLimit(b), (std::vector{cell(1, 1, 1, kA), cell(3, 1, 1, kC)}));
  EXPECT_EQ(tail(b), after);
}

// recordBlock adds one record for each cell of a rectangle, row by row, wrapping at the right edge
// and after lastRow, and answers how many it added.
TEST(AnimationBuffer, RecordBlockWrapsAndHonoursTheMask) {
  Page source{}, mask{};
  // Source cells "12" over "34" at (10, 10); the mask has something at (80, 2) only.
  const char* text = "1234";
  for (int i = 0; i < 4; ++i) {
    // i % 2 picks the column and i / 2 the row, so '1' and '2' land at (10, 10) and (11, 10), '3'
    // and '4' one row below.
    const int at = cellOffset(10 + i % 2, 10 + i / 2);
    source[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(text[i]);
    source[static_cast<std::size_t>(at + 1)] = 0x07;
  }
  mask[static_cast<std::size_t>(cellOffset(80, 2))] = 'x';
  struct Case {
    bool onlyWhereEmpty;
    int capacity;
    std::vector<AnimationRecord> expect;
  };
  // None of the four places is the masked (80, 2), so the first two cases agree whatever
  // onlyWhereEmpty says. In the last, the tail takes one of the three places, which leaves room
  // for two records.
  const Case cases[] = {
      // Placed at (80, 23) of 23 rows: column 80 wraps to 1, row 24 to row 1... and
      // row 1 + 1 = 2 under a mask that holds a cell there.
      {false, 10, {cell(80, 23, 3, makeCell('1', 7)), cell(1, 23, 3, makeCell('2', 7)),
                   cell(80, 1, 3, makeCell('3', 7)), cell(1, 1, 3, makeCell('4', 7))}},
      {true, 10, {cell(80, 23, 3, makeCell('1', 7)), cell(1, 23, 3, makeCell('2', 7)),
                  cell(80, 1, 3, makeCell('3', 7)), cell(1, 1, 3, makeCell('4', 7))}},
      {false, 3, {cell(80, 23, 3, makeCell('1', 7)), cell(1, 23, 3, makeCell('2', 7))}},  // stops when full
  };
  for (const Case& c : cases) {
    AnimationBuffer b = buffer(static_cast<std::uint16_t>(c.capacity), {}, {cell(5, 5, 1, kA)});
    const int n = recordBlock(b, BlockPaste{.source = source, .sourceColumn = 10, .sourceRow = 10, .mask = mask,
                                            .column = 80, .row = 23, .width = 2, .height = 2,
                                            .onlyWhereEmpty = c.onlyWhereEmpty, .page = 3, .lastRow = 23});
    EXPECT_EQ(beforeLimit(b), c.expect);
    EXPECT_EQ(n, static_cast<int>(c.expect.size()));
    EXPECT_EQ(tail(b), std::vector{cell(5, 5, 1, kA)});
  }
  // Landing on the masked cell with onlyWhereEmpty skips it.
  AnimationBuffer b = makeAnimationBuffer(10);
  // The four places are (79, 1), (80, 1), (79, 2) and (80, 2). The mask holds a character at the
  // last, so '4' is left out and the other three keep their order. lastRow is left at its default.
  recordBlock(b, BlockPaste{.source = source, .sourceColumn = 10, .sourceRow = 10, .mask = mask, .column = 79,
                            .row = 1, .width = 2, .height = 2, .onlyWhereEmpty = true, .page = 1});
  EXPECT_EQ(beforeLimit(b), (std::vector{cell(79, 1, 1, makeCell('1', 7)), cell(80, 1, 1, makeCell('2', 7)),
                                         cell(79, 2, 1, makeCell('3', 7))}));
}

// Copies go in at the limit, ahead of the tail, and keep their column, row and value; only the
// page changes. Five of six places are taken, so the first record of page 1 is copied and the
// movement at (2, 2) no longer fits.
TEST(AnimationBuffer, CopyAndDropPageRecords) {
  const AnimationRecord marker{0x0318, 0};
  AnimationBuffer b = buffer(6, {cell(1, 1, 1, kA), marker, move(2, 2, 1), cell(3, 3, 2, kB)}, {cell(4, 4, 1, kC)});
  copyPageRecords(b, 1, 5);  // room for one copy only
  EXPECT_EQ(beforeLimit(b), (std::vector{cell(1, 1, 1, kA), marker, move(2, 2, 1), cell(3, 3, 2, kB), cell(1, 1, 5, kA)}));
  EXPECT_EQ(tail(b), std::vector{cell(4, 4, 1, kC)});

  // Rows 26-32 and columns 81-128 fit in a record but lie on no page.
  const AnimationRecord row26{static_cast<std::uint16_t>(cellWhere(1, 25, 1) + 8), kA};
  const AnimationRecord column81{static_cast<std::uint16_t>(cellWhere(80, 1, 1) + 512), kA};
  AnimationBuffer loaded = buffer(8, {cell(1, 1, 1, kA), cell(1, 1, 4, kB), marker, row26, move(2, 2, 3), column81,
                                      cell(3, 3, 2, kC)});
  // Besides the records of pages 3 and 4, this removes the two that lie on no page, though both
  // name page 1. The marker is a command and stays, whatever its bits would mean as a place.
  dropPagesAbove(loaded, 2);
  EXPECT_EQ(std::vector(loaded.records.begin(), loaded.records.begin() + loaded.used),
            (std::vector{cell(1, 1, 1, kA), marker, cell(3, 3, 2, kC)}));
}

// slotPositions answers, for each usable slot, the number of the last live record of that command,
// and -1 for a slot without one. Slot 3 is set by records 1 and 5, so 5 is expected.
TEST(AnimationBuffer, LaterSlotRecordsWin) {
  const std::vector<AnimationRecord> records{
      {commandWhere(command::Marker, 3), 0}, {commandWhere(command::Include, 0), 0},
      {commandWhere(command::Marker, 12), 0}, {commandWhere(command::Marker, 1), 0x0004},
      {commandWhere(command::Marker, 3), 0}};
  AnimationBuffer b = buffer(8, records);
  std::array<int, kUsableSlots> markers;
  markers.fill(-1);
  markers[3] = 5;  // the dead slot-1 record and slot 12 are not reported
  EXPECT_EQ(slotPositions(b, command::Marker), markers);
  std::array<int, kUsableSlots> includes;
  includes.fill(-1);
  includes[0] = 2;
  EXPECT_EQ(slotPositions(b, command::Include), includes);
}

// The snapshot must bring back the records, the tail and both counters after edits of different
// kinds.
TEST(AnimationBuffer, SnapshotGivesBackRecordsTailAndCounters) {
  AnimationBuffer b = buffer(10, {cell(1, 1, 1, kA)}, {cell(2, 2, 1, kB)});
  restoreSnapshot(b);  // none taken yet: nothing to go back to
  EXPECT_EQ(b.used, 2);
  takeSnapshot(b);
  // A full copy to compare with, since the edits below change b in place.
  const AnimationBuffer taken = b;
  recordCell(b, cellWhere(3, 3, 1), kC);
  deleteRecord(b, 1);
  // By now the added cell has been moved to (4, 4) and the first record is gone, while limit and
  // used are 1 and 2 again. The record comparison is therefore what tells a restored buffer from
  // the edited one.
  moveRecordedArea(b, 1, 1, 80, 25, 1, 1, 1);
  restoreSnapshot(b);
  EXPECT_EQ(beforeLimit(b), beforeLimit(taken));
  EXPECT_EQ(tail(b), tail(taken));
  EXPECT_EQ(b.limit, 1);
  EXPECT_EQ(b.used, 2);
}

// The pages a replay of records 1..limit onto blank pages gives: the picture the
// recording stands for. 0 stands for a cell with no record.
std::vector<std::uint16_t> replayed(const std::vector<AnimationRecord>& records, int limit) {
  // One entry a cell, page after page. A page has 80 * 25 = 2000 cells, so page 2 starts at index
  // 2000; cellOffset counts bytes, two a cell, and is halved.
  std::vector<std::uint16_t> cells(kMaxPages * kColumns * kRows, 0);
  for (int n = 0; n < limit; ++n) {
    const AnimationRecord& r = records[static_cast<std::size_t>(n)];
    // Commands and movements leave the picture alone. A later record at the same place overwrites
    // the earlier one, as in a replay.
    if (isCellRecord(r) && r.what != 0)
      cells[static_cast<std::size_t>((wherePage(r.where) - 1) * 2000 + cellOffset(whereColumn(r.where), whereRow(r.where)) / 2)] = r.what;
  }
  return cells;
}

// Random edits against a plain list of the records in recording order: the records
// before the limit, the tail and the replayed picture must follow it.
TEST(AnimationBuffer, RandomEditsFollowTheirRules) {
  // The fixed seed makes a failing step repeatable. Adding or removing a pick anywhere shifts
  // every later draw, and with it the whole run.
  std::mt19937 random(20261216);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  AnimationBuffer b = makeAnimationBuffer(300);
  std::vector<AnimationRecord> model;  // records 1..used
  int limit = 0;
  auto before = [&] { return std::vector(model.begin(), model.begin() + limit); };
  for (int step = 0; step < 6000; ++step) {
    const int column = pick(1, 80), row = pick(1, 25), page = pick(1, 3);
    // right and bottom are drawn from left and top upwards, so the area is never empty or turned
    // round.
    const int left = pick(1, 80), top = pick(1, 25), right = pick(left, 80), bottom = pick(top, 25);
    auto inArea = [&](const AnimationRecord& r) {
      return isCellRecord(r) && wherePage(r.where) == page && whereColumn(r.where) >= left &&
             whereColumn(r.where) <= right && whereRow(r.where) >= top && whereRow(r.where) <= bottom;
    };
    // Taken before the edit, so that the recording case can check that its own cell is the only
    // one to change.
    std::vector<std::uint16_t> picture = replayed(model, limit);
    switch (pick(0, 6)) {
      case 0:
      case 1: {
        const std::uint16_t what = pick(0, 1) ? makeCell(static_cast<std::uint8_t>(pick(33, 126)), 7) : 0;
        const AnimationRecord r = cell(column, row, page, what);
        const bool room = static_cast<int>(model.size()) < b.capacity;
        // A full buffer refuses the record even where it could replace a movement at the limit, so
        // room depends on the total alone, tail included.
        EXPECT_EQ(recordCell(b, r.where, r.what), room);
        if (!room) break;
        // The model repeats the editing rule: a movement at the limit on the same page and place
        // gives way to the new record, be that a change or another movement. Otherwise the record
        // goes in before the tail and limit grows.
        if (limit > 0 && model[static_cast<std::size_t>(limit - 1)] == move(column, row, page)) {
          model[static_cast<std::size_t>(limit - 1)] = r;
        } else {
          model.insert(model.begin() + limit++, r);
        }
        // A change shows at its place, and nothing else changes.
        if (what != 0) picture[static_cast<std::size_t>((page - 1) * 2000 + cellOffset(column, row) / 2)] = what;
        ASSERT_EQ(replayed(model, limit), picture);
        break;
      }
      case 2:
        if (limit > 0) {
          const int n = pick(1, limit);
          ASSERT_TRUE(deleteRecord(b, n));
          model.erase(model.begin() + (n - 1));
          --limit;
        }
        break;
      case 3:
        // The limit moves with the gap closed, as the limit adjuster does.
        closeGap(b);
        ASSERT_EQ(std::vector(b.records.begin(), b.records.begin() + b.used), model);
        // Any split from 0 to used is allowed. openGap then carries the records after the new
        // limit to the end of the array, so b.limit has to be set before it runs.
        limit = pick(0, b.used);
        b.limit = static_cast<std::uint16_t>(limit);
        openGap(b);
        break;
      case 4: {
        dropRecordedArea(b, left, top, right, bottom, page);
        // remove_if keeps the order of what stays and looks no further than the limit. The number
        // removed is worked out before erase, which makes the iterators invalid. With limit 10 and
        // three hits, kept points at index 7 and limit becomes 7.
        const auto kept = std::remove_if(model.begin(), model.begin() + limit, inArea);
        const auto removed = model.begin() + limit - kept;
        model.erase(kept, model.begin() + limit);
        limit -= static_cast<int>(removed);
        break;
      }
      case 5: {
        const int to = pick(1, 3);
        copyPageRecords(b, page, to);
        // last holds the limit from before the first copy, so copies are not copied again when to
        // equals page. Copying stops once the buffer is full, with the earliest records done
        // first.
        for (int n = 0, last = limit; n < last && static_cast<int>(model.size()) < b.capacity; ++n) {
          // Taken by value, because the insert below may move the vector's storage.
          const AnimationRecord r = model[static_cast<std::size_t>(n)];
          if (isCellRecord(r) && wherePage(r.where) == page)
            model.insert(model.begin() + limit++, cell(whereColumn(r.where), whereRow(r.where), to, r.what));
        }
        break;
      }
      default: {
        const int dc = pick(-100, 100), dr = pick(-30, 30);
        moveRecordedArea(b, left, top, right, bottom, dc, dr, page);
        for (int n = 0; n < limit; ++n) {
          AnimationRecord& r = model[static_cast<std::size_t>(n)];
          if (!inArea(r)) continue;
          // The remainder of a negative number is negative in C++, so 80 is added and the
          // remainder taken again. Column 1 shifted by -100 gives -20, then 60, then column 61;
          // row 1 shifted by -30 gives -5, then 20, then row 21.
          r.where = cellWhere(((whereColumn(r.where) - 1 + dc) % 80 + 80) % 80 + 1,
                              ((whereRow(r.where) - 1 + dr) % 25 + 25) % 25 + 1, page);
        }
        break;
      }
    }
    // Checked after every step, so a failure names the first edit at which buffer and model part.
    // The counters come first, as beforeLimit and tail cut the array by them.
    ASSERT_EQ(b.limit, limit) << "step " << step;
    ASSERT_EQ(b.used, model.size()) << "step " << step;
    ASSERT_EQ(beforeLimit(b), before()) << "step " << step;
    ASSERT_EQ(tail(b), std::vector(model.begin() + limit, model.end())) << "step " << step;
  }
}

}  // namespace
}  // namespace vx

// The recorded history of the pages: fixed-size 4-byte records in one buffer that
// lives for the whole run. This header holds the record format and the buffer's data;
// the operations that edit the recording live beside it.
#pragma once
#include <cstdint>
#include <vector>

#include "core/cell.h"

namespace vx {

// Two little-endian words, `where` then `what`; the same bytes are stored in save files.
// A cell record's `where` packs the place: bits 0-2 page - 1, bits 3-7 row - 1, bit 8
// clear, bits 9-15 column - 1. Bit 8 set marks a command record (pause, marker ...).
struct AnimationRecord {
  std::uint16_t where = 0;
  std::uint16_t what = 0;
  bool operator==(const AnimationRecord&) const = default;
};
static_assert(sizeof(AnimationRecord) == 4, "records are stored as they are laid out in memory");

constexpr std::uint16_t kCommandRecordBit = 0x0100;
constexpr std::uint16_t kDefaultAnimationCapacity = 16000;

// 1-based column 1-80, row 1-25, page 1-8.
constexpr std::uint16_t cellWhere(int column, int row, int page) {
  return static_cast<std::uint16_t>((column - 1) * 512 + (row - 1) * 8 + (page - 1));
}
constexpr int whereColumn(std::uint16_t where) { return (where >> 9) + 1; }
constexpr int whereRow(std::uint16_t where) { return ((where >> 3) & 0x1F) + 1; }
constexpr int wherePage(std::uint16_t where) { return (where & 0x07) + 1; }

constexpr bool isCommandRecord(const AnimationRecord& r) { return (r.where & kCommandRecordBit) != 0; }
// A cell record that changes nothing: it only says where the cursor stood.
constexpr bool isMovementRecord(const AnimationRecord& r) { return !isCommandRecord(r) && r.what == 0; }

struct AnimationBuffer {
  // Record n (1-based) is records[n - 1]; the array always holds `capacity` records.
  std::vector<AnimationRecord> records;
  std::uint16_t capacity = 0;  // 0 when there was no memory for a recording
  std::uint16_t used = 0;      // records held, <= capacity
  std::uint16_t limit = 0;     // the current position, <= used
  bool animationMode = false;
  bool replayPending = false;  // replay up to the limit before the next key

  AnimationRecord& record(int n) { return records[static_cast<std::size_t>(n - 1)]; }
  const AnimationRecord& record(int n) const { return records[static_cast<std::size_t>(n - 1)]; }
};

inline AnimationBuffer makeAnimationBuffer(std::uint16_t capacity) {
  AnimationBuffer buffer;
  buffer.records.resize(capacity);
  buffer.capacity = capacity;
  return buffer;
}

}  // namespace vx

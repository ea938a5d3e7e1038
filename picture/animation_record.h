// The recorded history of the pages: fixed-size 4-byte records in one buffer that
// lives for the whole run. This header holds the record format and the buffer's data;
// the operations that edit the recording live beside it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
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

// 1-based column 1-80, row 1-25, page 1-8.
constexpr std::uint16_t cellWhere(int column, int row, int page) {
  return static_cast<std::uint16_t>((column - 1) * 512 + (row - 1) * 8 + (page - 1));
}
constexpr int whereColumn(std::uint16_t where) { return (where >> 9) + 1; }
constexpr int whereRow(std::uint16_t where) { return ((where >> 3) & 0x1F) + 1; }
constexpr int wherePage(std::uint16_t where) { return (where & 0x07) + 1; }

constexpr bool isCommandRecord(const AnimationRecord& r) { return (r.where & kCommandRecordBit) != 0; }
constexpr bool isCommandWhere(std::uint16_t where) { return (where & kCommandRecordBit) != 0; }
// A cell record that changes nothing: it only says where the cursor stood.
constexpr bool isMovementRecord(const AnimationRecord& r) { return !isCommandRecord(r) && r.what == 0; }
constexpr bool isCellRecord(const AnimationRecord& r) { return !isCommandRecord(r); }

// The place of a cell `where` on any page: the page bits cleared.
constexpr std::uint16_t kWherePageBits = 0x0007;
constexpr std::uint16_t wherePlace(std::uint16_t where) { return static_cast<std::uint16_t>(where & ~kWherePageBits); }

// Command records: bits 3-7 of `where` the kind, bits 9-15 its argument, `what` 0.
namespace command {
constexpr int TimedPauseBare = 0;  // what the viewer's /t hands to playback; never stored
constexpr int KeyPause = 1;
constexpr int TimedPause = 2;      // argument: seconds
constexpr int Marker = 3;          // argument: slot 0-9
constexpr int Include = 4;         // argument: slot 0-9
constexpr int ViewStop = 31;       // only in memory while a marker is viewed
}  // namespace command

constexpr std::uint16_t commandWhere(int kind, int argument) {
  return static_cast<std::uint16_t>(argument * 512 + kCommandRecordBit + kind * 8);
}
constexpr int commandKind(std::uint16_t where) { return (where >> 3) & 0x1F; }
constexpr int commandArgument(std::uint16_t where) { return where >> 9; }
// A command whose `what` has any of bits 0-3 set is ignored by playback and searches.
constexpr bool isLiveCommand(const AnimationRecord& r) { return isCommandRecord(r) && (r.what & 0x000F) == 0; }
constexpr bool isPauseKind(int kind) {
  return kind == command::TimedPauseBare || kind == command::KeyPause || kind == command::TimedPause;
}
static_assert(commandWhere(command::KeyPause, 0) == 0x0108);
static_assert(commandWhere(command::ViewStop, 3) == 0x07F8);

// Marker comments and include names: 16 slots are stored, 0-9 are offered.
constexpr int kAnimationSlots = 16;
constexpr int kUsableSlots = 10;
constexpr int kMarkerCommentLength = 32;
constexpr int kIncludeNameLength = 64;
using SlotTexts = std::array<std::string, kAnimationSlots>;

// What an undo point puts back: the records before the limit followed by the tail,
// and the counters.
struct RecordingSnapshot {
  bool taken = false;
  std::vector<AnimationRecord> records;
  int used = 0;
  int limit = 0;
};

struct AnimationBuffer {
  // Record n (1-based) is records[n - 1] for n up to the limit; the tail lies at the very
  // end of the array. The array grows as records come, never past `capacity`, so a
  // picture that records little costs little.
  std::vector<AnimationRecord> records;
  int capacity = 0;  // the records memory allows; 0 when there was none for a recording
  int used = 0;      // records held, <= capacity
  int limit = 0;     // the current position, <= used
  bool animationMode = false;
  bool storeMovements = false;  // record where the cursor stands before each key
  bool replayPending = false;   // replay up to the limit before the next key
  std::int16_t replaySpeed = 0;  // speed of that replay
  SlotTexts markerComments;     // up to kMarkerCommentLength characters each
  SlotTexts includeNames;       // paths, up to kIncludeNameLength characters each
  RecordingSnapshot snapshot;

  AnimationRecord& record(int n) { return records[static_cast<std::size_t>(n - 1)]; }
  const AnimationRecord& record(int n) const { return records[static_cast<std::size_t>(n - 1)]; }
};

// An empty recording that may grow to capacity records; nothing is allocated yet.
inline AnimationBuffer makeAnimationBuffer(int capacity) {
  AnimationBuffer buffer;
  buffer.capacity = capacity < 0 ? 0 : capacity;
  return buffer;
}

}  // namespace vx

// The recording as one step changed it: the records between a common beginning and a
// common end were replaced, and the limit moved. A typed character in Animator mode
// costs one record or two; a page cleared, the records it dropped.
//
// The recording is read and written as one sequence, records 1..used with the tail
// after the limit, through the buffer's own gap functions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/animation_record.h"
#include "editor/undo/page_changes.h"

namespace vx {

struct RecordSplice {
  std::uint32_t at = 0;  // records before this one are the same on both sides
  std::vector<AnimationRecord> removed, inserted;
  std::uint32_t limitBefore = 0, limitAfter = 0;

  bool changesNothing() const { return removed.empty() && inserted.empty() && limitBefore == limitAfter; }
  // True when every record that came or went only says where the cursor stood.
  bool onlyMovements() const;
};

// Records 1..used of the buffer, in order, into out (its memory is reused).
void readRecording(AnimationBuffer& b, std::vector<AnimationRecord>& out);
// The buffer holds these records with this limit. False, changing nothing, when they
// do not fit in its capacity.
bool writeRecording(AnimationBuffer& b, const std::vector<AnimationRecord>& records, std::uint32_t limit);

// What turns then (with its limit) into now (with its).
RecordSplice spliceBetween(const std::vector<AnimationRecord>& then, std::uint32_t thenLimit,
                           const std::vector<AnimationRecord>& now, std::uint32_t nowLimit);

// Applies the splice to records (which hold its before side for Forward, its after side
// for Back) and answers the limit that goes with the result.
std::uint32_t applySplice(const RecordSplice& splice, Direction direction, std::vector<AnimationRecord>& records);

}  // namespace vx

/*
 * Turns the animation buffer into a plain vector and back, and describes the difference between
 * two such vectors as one replaced stretch. A step is measured by readRecording followed by
 * spliceBetween; an undo or redo runs applySplice on the history's own copy and then hands the
 * result to writeRecording. The limit travels beside the records throughout, because the vector
 * itself has no gap to mark it.
 */
#include "editor/undo/recording_splice.h"

#include <algorithm>

#include "picture/animation_buffer.h"

namespace vx {

// Two empty lists also answer true, which is how closeStep recognises a command that left the
// recording alone.
bool RecordSplice::onlyMovements() const {
  const auto movement = [](const AnimationRecord& r) { return isMovementRecord(r); };
  return std::all_of(removed.begin(), removed.end(), movement) &&
         std::all_of(inserted.begin(), inserted.end(), movement);
}

void readRecording(AnimationBuffer& b, std::vector<AnimationRecord>& out) {
  // With the gap closed records 1..used lie one after the other.
  const bool tail = b.used > b.limit;
  if (tail) closeGap(b);
  out.resize(static_cast<std::size_t>(b.used));
  for (int n = 1; n <= static_cast<int>(b.used); ++n) out[static_cast<std::size_t>(n - 1)] = b.record(n);
  // Reopened only when it was closed above, so the buffer ends with its gap as it was found.
  if (tail) openGap(b);
}

bool writeRecording(AnimationBuffer& b, const std::vector<AnimationRecord>& records, std::uint32_t limit) {
  const auto count = static_cast<std::int64_t>(records.size());
  // Both refusals come before the first write to the records, so on false the old recording still
  // stands.
  if (count > b.capacity || limit > records.size()) return false;
  // The array grows on demand: make room for the whole recording, every record in place.
  if (!ensureRoom(b, static_cast<int>(count), GapState::Closed)) return false;
  std::copy(records.begin(), records.end(), b.records.begin());
  b.used = static_cast<int>(count);
  b.limit = static_cast<int>(limit);
  openGap(b);
  return true;
}

RecordSplice spliceBetween(const std::vector<AnimationRecord>& then, std::uint32_t thenLimit,
                           const std::vector<AnimationRecord>& now, std::uint32_t nowLimit) {
  const std::size_t shorter = std::min(then.size(), now.size());
  const std::size_t front =
      static_cast<std::size_t>(std::mismatch(then.begin(), then.begin() + static_cast<std::ptrdiff_t>(shorter),
                                             now.begin())
                                   .first -
                               then.begin());
  // The common end may not reach into the common beginning: for A A against A A A the front takes
  // 2, the bound leaves 0 for the back, and one A is inserted at 2. Without it the same A would
  // count twice and the ranges below would run backwards.
  std::size_t back = 0;
  while (back < shorter - front && then[then.size() - 1 - back] == now[now.size() - 1 - back]) ++back;
  RecordSplice s;
  s.at = static_cast<std::uint32_t>(front);
  s.removed.assign(then.begin() + static_cast<std::ptrdiff_t>(front),
                   then.end() - static_cast<std::ptrdiff_t>(back));
  s.inserted.assign(now.begin() + static_cast<std::ptrdiff_t>(front), now.end() - static_cast<std::ptrdiff_t>(back));
  s.limitBefore = thenLimit;
  s.limitAfter = nowLimit;
  return s;
}

std::uint32_t applySplice(const RecordSplice& splice, Direction direction, std::vector<AnimationRecord>& records) {
  const bool forward = direction == Direction::Forward;
  const std::vector<AnimationRecord>& out = forward ? splice.removed : splice.inserted;
  const std::vector<AnimationRecord>& in = forward ? splice.inserted : splice.removed;
  const auto at = records.begin() + static_cast<std::ptrdiff_t>(splice.at);
  // The records must hold exactly the side being replaced. Going forward from A B C D to A X D, at
  // is 1: B and C go, and X is inserted where erase points, before D.
  const auto kept = records.erase(at, at + static_cast<std::ptrdiff_t>(out.size()));
  records.insert(kept, in.begin(), in.end());
  return forward ? splice.limitAfter : splice.limitBefore;
}

}  // namespace vx

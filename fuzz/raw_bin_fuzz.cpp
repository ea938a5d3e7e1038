// Any bytes load as a Binary screen file: the first byte is the answer to the block
// width question (0 is Esc), the rest is the file. Only the cells the file covers may
// change, each row from column 1 on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/raw_screen.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int answer = data[0];
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  vx::Page cleared;
  cleared.fill(0xA5);
  const bool asked = vx::rawAsksBlockWidth(static_cast<std::int64_t>(file.size()), vx::RawFormat::Binary, 0);
  if (asked && answer == 0) return 0;
  const vx::RawLoad r = vx::readRawCells(vx::bytesSource(file), vx::RawFormat::Binary, cleared, answer % 80 + 1);
  if (r.outcome != vx::RawLoadOutcome::Loaded) return 0;
  check(!file.empty() && file.size() <= vx::kPageBytes);
  const std::size_t rowLength = asked ? 2 * static_cast<std::size_t>(answer % 80 + 1) : vx::kRowBytes;
  std::size_t left = file.size();
  for (int row = 0; row < vx::kRows; ++row) {
    const std::size_t n = std::min(rowLength, left);
    const auto start = r.cells.begin() + row * vx::kRowBytes;
    check(std::equal(start, start + static_cast<std::ptrdiff_t>(n), file.begin() + (file.size() - left)));
    check(std::all_of(start + static_cast<std::ptrdiff_t>(n), start + vx::kRowBytes,
                      [](std::uint8_t b) { return b == 0xA5; }));
    left -= n;
  }
  return 0;
}

// Any bytes load as a BSave screen file. A load either refuses the file or puts the
// header's length of data at the header's offset and changes nothing else.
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
  const std::span<const std::uint8_t> file(data, size);
  vx::Page cleared;
  cleared.fill(0xA5);
  check(!vx::rawAsksBlockWidth(static_cast<std::int64_t>(size), vx::RawFormat::BSave, 0));
  const vx::RawLoad r = vx::readRawCells(vx::bytesSource(file), vx::RawFormat::BSave, cleared);
  if (r.outcome != vx::RawLoadOutcome::Loaded) return 0;
  check(size > vx::kBSaveHeaderBytes && size <= vx::kBSaveHeaderBytes + vx::kPageBytes);
  const std::size_t offset = data[3] | (data[4] << 8);
  const std::size_t length = data[5] | (data[6] << 8);
  check(offset + length <= vx::kPageBytes && length <= size - vx::kBSaveHeaderBytes);
  for (std::size_t i = 0; i < vx::kPageBytes; ++i) {
    if (i >= offset && i < offset + length) {
      check(r.cells[i] == data[vx::kBSaveHeaderBytes + i - offset]);
    } else {
      check(r.cells[i] == 0xA5);
    }
  }
  return 0;
}

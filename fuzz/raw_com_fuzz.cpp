// Any bytes load as a COM screen file. A load either refuses the file or copies the
// header's rows onto the screen and changes nothing else; a picture that loads saves
// again as a COM file that loads the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/com_program.h"
#include "formats/raw_screen.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

vx::RawLoad load(std::span<const std::uint8_t> file, const vx::Page& cleared) {
  check(!vx::rawAsksBlockWidth(static_cast<std::int64_t>(file.size()), vx::RawFormat::Com, 0));
  return vx::readRawCells(vx::bytesSource(file), vx::RawFormat::Com, cleared);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  vx::Page cleared;
  cleared.fill(0xA5);
  const vx::RawLoad r = load(file, cleared);
  if (r.outcome != vx::RawLoadOutcome::Loaded) return 0;
  check(size >= vx::kComHeaderBytes && size <= vx::kComHeaderBytes + vx::kPageBytes);
  const int height = data[vx::kComHeightAt];
  const int width = data[vx::kComWidthAt];
  const std::size_t start = data[vx::kComOffsetAt] | (data[vx::kComOffsetAt + 1] << 8);
  vx::Page expected = cleared;
  for (int row = 0; row < height; ++row) {
    const std::size_t at = start + static_cast<std::size_t>(row) * vx::kRowBytes;
    const std::uint8_t* from = data + vx::kComHeaderBytes + static_cast<std::size_t>(row) * width * 2;
    check(at + 2 * width <= vx::kPageBytes);
    std::copy(from, from + 2 * width, expected.begin() + static_cast<std::ptrdiff_t>(at));
  }
  check(r.cells == expected);

  // Rows that stay on their screen row are a rectangle the editor can save again.
  if (start % 2 == 0) {
    const int left = static_cast<int>(start % vx::kRowBytes) / 2 + 1;
    const int top = static_cast<int>(start / vx::kRowBytes) + 1;
    if (left + width - 1 <= vx::kColumns) {
      std::string again;
      const vx::SaveRegion region{left, top, left + width - 1, top + height - 1};
      check(vx::writeComFile(r.cells, vx::stringSink(again), region, data[vx::kComSnowFlagAt] != 0, false).saveErrorCode == 0);
      const std::span<const std::uint8_t> saved(reinterpret_cast<const std::uint8_t*>(again.data()), again.size());
      const vx::RawLoad back = load(saved, cleared);
      check(back.outcome == vx::RawLoadOutcome::Loaded);
      for (int y = top; y < top + height; ++y) {
        const int at = vx::cellOffset(left, y);
        check(std::equal(r.cells.begin() + at, r.cells.begin() + at + 2 * width, back.cells.begin() + at));
      }
    }
  }
  return 0;
}

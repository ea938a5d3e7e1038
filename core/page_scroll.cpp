#include "core/page_scroll.h"

#include <algorithm>
#include <cstring>

namespace vx {

void fillPageRow(Page& page, int row, int left, int right, Attribute attribute) {
  if (left > right) return;
  // Every clear and every scroll comes through here. The first cell is written, then
  // each copy doubles the cells filled: a few block copies instead of a store per byte.
  std::uint8_t* const first = page.data() + cellOffset(left, row);
  const auto bytes = static_cast<std::size_t>(cellOffset(right, row) + 2 - cellOffset(left, row));
  first[0] = ' ';
  first[1] = attribute;
  for (std::size_t filled = 2; filled < bytes; filled *= 2) std::memcpy(first + filled, first, std::min(filled, bytes - filled));
}

void scrollPageUp(Page& page, int lines, Attribute attribute, int left, int top, int right, int bottom) {
  left = std::clamp(left, 1, kColumns);
  right = std::clamp(right, 1, kColumns);
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, 1, kRows);
  if (left > right || top > bottom) return;
  const int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) lines = height;
  const int width = (right - left + 1) * 2;
  if (width == kRowBytes) {
    // Whole rows lie end to end in memory: one block move scrolls them all.
    const auto from = page.begin() + cellOffset(1, top + lines);
    std::copy(from, page.begin() + cellOffset(1, bottom + 1), page.begin() + cellOffset(1, top));
  } else {
    for (int row = top; row + lines <= bottom; ++row)
      std::copy_n(page.begin() + cellOffset(left, row + lines), width, page.begin() + cellOffset(left, row));
  }
  for (int row = bottom - lines + 1; row <= bottom; ++row) fillPageRow(page, row, left, right, attribute);
}

}  // namespace vx

#include "core/page_scroll.h"

#include <algorithm>

namespace vx {

void fillPageRow(Page& page, int row, int left, int right, Attribute attribute) {
  if (left > right) return;
  // One pass over the row's bytes: every clear and every scroll comes through here.
  std::uint8_t* cell = page.data() + cellOffset(left, row);
  std::uint8_t* const end = page.data() + cellOffset(right, row) + 2;
  for (; cell != end; cell += 2) {
    cell[0] = ' ';
    cell[1] = attribute;
  }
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

// The three pages of the quick reference as crunched streams (made by
// tools/make_quick_reference.py): page 1 is drawn from row 1, pages 2 and 3 from row 5
// under page 1's title box.
#pragma once
#include <cstdint>
#include <span>

namespace vx {

constexpr int kQuickReferencePages = 3;
constexpr int kQuickReferenceBodyRow = 5;      // where pages 2 and 3 start
constexpr int kQuickReferenceDigitColumn = 55;  // the page number in the title, row 2
constexpr int kQuickReferenceDigitRow = 2;

std::span<const std::uint8_t> quickReferencePage(int page);  // page 1-3

}  // namespace vx

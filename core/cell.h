// Cells, attributes and pages: the picture as the PC's text display holds it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace vx {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kRowBytes = kColumns * 2;
constexpr int kPageBytes = kRows * kRowBytes;  // 4000

// A Cell is the character byte then its Attribute byte (a 16-bit value with the
// character in the low byte). Attribute: bits 0-3 foreground, 4-6 background, 7 blink.
using Attribute = std::uint8_t;
using Page = std::array<std::uint8_t, kPageBytes>;

using Cell = std::uint16_t;

constexpr Cell makeCell(std::uint8_t character, Attribute attribute) {
  return static_cast<Cell>(character | (attribute << 8));
}
constexpr std::uint8_t cellCharacter(Cell cell) { return static_cast<std::uint8_t>(cell & 0xFF); }
constexpr Attribute cellAttribute(Cell cell) { return static_cast<Attribute>(cell >> 8); }

// Byte offset of the Cell at 1-based column x, row y.
constexpr int cellOffset(int column, int row) { return (row - 1) * kRowBytes + (column - 1) * 2; }

// The Cell at 1-based column, row of a page (or of display memory, laid out alike).
constexpr Cell cellAt(const Page& page, int column, int row) {
  const auto at = static_cast<std::size_t>(cellOffset(column, row));
  return makeCell(page[at], page[at + 1]);
}
constexpr void setCellAt(Page& page, int column, int row, Cell cell) {
  const auto at = static_cast<std::size_t>(cellOffset(column, row));
  page[at] = cellCharacter(cell);
  page[at + 1] = cellAttribute(cell);
}

// A rectangle of Cells, 1-based and inclusive: a marked block, the region a save
// writes. Unless told otherwise it is the picture above the message and status lines.
struct CellRect {
  int left = 1;
  int top = 1;
  int right = kColumns;
  int bottom = kRows - 2;
  bool operator==(const CellRect&) const = default;
};

constexpr int rectWidth(const CellRect& r) { return r.right - r.left + 1; }
constexpr int rectHeight(const CellRect& r) { return r.bottom - r.top + 1; }

// Lower pages show through an empty Cell: character 0 or 32 on a black background.
constexpr bool isEmptyCell(std::uint8_t character, Attribute attribute) {
  return (makeCell(character, attribute) & 0x70DF) == 0;
}

}  // namespace vx

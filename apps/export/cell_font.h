// libansilove's font and colours, for pictures drawn cell by cell without a file and a
// rendering per picture: learnt once from libansilove's own rendering of every glyph
// and every colour, so a cell drawn here is the cell the PNG export draws.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/export/png_image.h"
#include "core/cell.h"

namespace vx {

constexpr int kCellPixelRows = 16;

class CellFont {
 public:
  // The font for these options (8 or 9 pixel cells, iCE colours), or nothing with error set.
  static std::optional<CellFont> learn(const PngOptions& options, std::string& error);

  int cellWidth() const { return width_; }
  // Whether pixel (x, y) of the character's cell shows the foreground.
  bool ink(std::uint8_t character, int x, int y) const {
    return ink_[(static_cast<std::size_t>(character) * kCellPixelRows + static_cast<std::size_t>(y)) *
                    static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] != 0;
  }
  // 0xRRGGBB of the attribute's foreground and background as the renderer shows them.
  std::uint32_t foreground(Attribute a) const { return foreground_[a & 0x0F]; }
  std::uint32_t background(Attribute a) const { return background_[a >> 4]; }

 private:
  int width_ = 8;
  std::vector<std::uint8_t> ink_;
  std::array<std::uint32_t, 16> foreground_{}, background_{};
};

}  // namespace vx

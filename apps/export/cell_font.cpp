/*
 * Learns glyph shapes and colours by having renderPng draw one sample sheet and reading its pixels
 * back through gd. The sheet's writer and learn share the row constants, so its layout must change
 * in both together. Colours are sampled first, because the glyph pass needs the paper colour to
 * tell ink from background.
 */
#include "apps/export/cell_font.h"

#include "apps/export/gd_image.h"

namespace vx {
namespace {

constexpr int kGlyphs = 256;
constexpr std::uint8_t kFullBlock = 0xDB;
constexpr Attribute kWhiteOnBlack = 0x0F;
// The sample sheet: every glyph white on black from row 1, then a row of full blocks in
// each foreground and a row of blanks on each background (blink bit included, which is
// a background of its own with iCE colours).
constexpr int kGlyphRows = (kGlyphs + kColumns - 1) / kColumns;
// Sheet rows count from 1: at 80 columns the 256 glyphs fill 4 rows, so this is row 5 and the
// backgrounds are row 6.
constexpr int kForegroundRow = kGlyphRows + 1;
constexpr int kBackgroundRow = kGlyphRows + 2;
constexpr int kSheetRows = kBackgroundRow;

std::string sampleSheet() {
  std::string cells(static_cast<std::size_t>(kSheetRows * kRowBytes), '\0');
  auto put = [&cells](int index, std::uint8_t character, Attribute attribute) {
    cells[static_cast<std::size_t>(index) * 2] = static_cast<char>(character);
    cells[static_cast<std::size_t>(index) * 2 + 1] = static_cast<char>(attribute);
  };
  for (int c = 0; c < kGlyphs; ++c) put(c, static_cast<std::uint8_t>(c), kWhiteOnBlack);
  for (int colour = 0; colour < 16; ++colour) {
    put((kForegroundRow - 1) * kColumns + colour, kFullBlock, static_cast<Attribute>(colour));
    put((kBackgroundRow - 1) * kColumns + colour, ' ', static_cast<Attribute>(colour << 4));
  }
  return cells;
}

}  // namespace

std::optional<CellFont> CellFont::learn(const PngOptions& options, std::string& error) {
  const std::optional<std::string> png = renderPng(sampleSheet(), options, error);
  if (!png) return std::nullopt;
  const GdImage sheet(
      gdImageCreateFromPngPtr(static_cast<int>(png->size()), const_cast<char*>(png->data())));
  CellFont font;
  font.width_ = options.letterSpacing;
  // The pixel arithmetic below relies on this exact size: 640 by 96 for 8 pixel cells.
  if (!sheet || gdImageSX(sheet.get()) != kColumns * font.width_ || gdImageSY(sheet.get()) != kSheetRows * kCellPixelRows) {
    error = "cannot read the renderer's font";
    return std::nullopt;
  }
  auto pixel = [&sheet](int x, int y) {
    // The mask drops gd's alpha bits, leaving 0xRRGGBB.
    return static_cast<std::uint32_t>(gdImageGetTrueColorPixel(sheet.get(), x, y)) & 0xFFFFFF;
  };
  // Reads the middle of a cell: colour 3 in row 5 with 8 pixel cells is pixel (28, 72).
  auto sample = [&](int row, int colour) {
    return pixel(colour * font.width_ + font.width_ / 2, (row - 1) * kCellPixelRows + kCellPixelRows / 2);
  };
  for (int colour = 0; colour < 16; ++colour) {
    font.foreground_[static_cast<std::size_t>(colour)] = sample(kForegroundRow, colour);
    font.background_[static_cast<std::size_t>(colour)] = sample(kBackgroundRow, colour);
  }
  const std::uint32_t paper = font.background(static_cast<Attribute>(kWhiteOnBlack));
  // Filled glyph by glyph, then row, then column, the order ink() indexes by: glyph 65, x 3, y 2
  // at width 8 is entry 8339.
  font.ink_.resize(static_cast<std::size_t>(kGlyphs * kCellPixelRows * font.width_));
  std::size_t at = 0;
  for (int c = 0; c < kGlyphs; ++c) {
    const int left = (c % kColumns) * font.width_, top = (c / kColumns) * kCellPixelRows;
    for (int y = 0; y < kCellPixelRows; ++y)
      for (int x = 0; x < font.width_; ++x) font.ink_[at++] = pixel(left + x, top + y) != paper ? 1 : 0;
  }
  return font;
}

}  // namespace vx

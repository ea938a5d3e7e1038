// A picture rendered as a PNG image by libansilove, the text-art world's own renderer,
// from the page's cells written as a Binary file.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vx {

struct PngOptions {
  int letterSpacing = 8;     // pixels per character cell: 8 or 9
  bool iceColours = false;   // the blink bit as a bright background
};

// PNG bytes of binaryCells (80 cells a row), or nothing with error set to why.
std::optional<std::string> renderPng(std::string_view binaryCells, const PngOptions& options, std::string& error);

}  // namespace vx

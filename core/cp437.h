// Code page 437: the glyphs of the PC's text display, as Unicode.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vx {

// The Unicode code point of the glyph of a code (0-31 and 127 as their graphic glyphs;
// 0 and 255 are blank and come back as U+0020).
char32_t cp437ToUnicode(std::uint8_t code);
// UTF-8 bytes of the glyph.
const std::string& cp437Utf8(std::uint8_t code);
// The code whose glyph is this code point (ASCII maps to itself), if any.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

}  // namespace vx

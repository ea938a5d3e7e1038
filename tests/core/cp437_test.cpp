/*
 * Checks the code page 437 table against sample glyphs, then by a round trip through Unicode.
 */
#include "core/cp437.h"

#include <gtest/gtest.h>

namespace vx {

TEST(Cp437, GlyphsOfTheDisplay) {
  struct Case { int code; char32_t glyph; };
  const Case cases[] = {{0, U' '},     {1, U'☺'},   {3, U'♥'},   {9, U'○'},  {27, U'←'},
                        {65, U'A'},    {127, U'⌂'}, {128, U'Ç'}, {176, U'░'}, {179, U'│'},
                        {196, U'─'},   {201, U'╔'}, {219, U'█'}, {224, U'α'}, {254, U'■'},
                        {255, U' '}};
  for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
}

TEST(Cp437, EveryGlyphButTheBlanksMapsBack) {
  // Codes 0 and 255, the blanks, stay out; 32 is in, so its glyph must come back as 32, not 0.
  for (int code = 1; code < 255; ++code) {
    auto back = unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    // Stops the test here, since the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_EQ(cp437Utf8(176), "░");
  EXPECT_FALSE(unicodeToCp437(U'€').has_value());
}

}  // namespace vx

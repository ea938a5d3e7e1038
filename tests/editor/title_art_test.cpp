// The title screen's stored art: the panel names the version the program states
// elsewhere (the save file, the viewer's banner), in the panel's own width.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "picture/crunched_decoder.h"
#include "editor/title_art.h"
#include "formats/native_header.h"
#include "tests/screen_text.h"

namespace vx {
namespace {

constexpr int kVersionRow = kTitlePanelRow + 2;  // the panel's third line
constexpr int kPanelLeft = 15;
constexpr int kPanelWidth = 52;

TEST(TitleArt, PanelStatesTheProgramVersion) {
  Page screen{};
  decodeCrunched(titlePanel(), screen, 1, kTitlePanelRow, identityColourMap());
  const std::string line = test::textOf(screen, kVersionRow, kPanelLeft, kPanelWidth);
  EXPECT_NE(line.find("Version " + std::string(kProgramVersion) + " "), std::string::npos) << line;
  // The frame still closes on both sides: the version did not push the panel wider.
  constexpr char kDoubleVertical = static_cast<char>(186);
  EXPECT_EQ(line.front(), kDoubleVertical);
  EXPECT_EQ(line.back(), kDoubleVertical);
  const std::uint8_t after = cellCharacter(cellAt(screen, kPanelLeft + kPanelWidth, kVersionRow));
  EXPECT_TRUE(after == 0 || after == ' ') << int{after};  // blanks at a row's end are not drawn
}

}  // namespace
}  // namespace vx

/*
 * Tests the character set chart in two parts: the page as built, read back cell by cell, and the
 * choosing of a set, driven by key scripts on a headless platform. The choosing tests go through
 * ChartRun, whose constructor lays out an edit screen, runs the chart over it and keeps the
 * answer, so a test only reads its fields afterwards. A script that ends with the chart still up
 * is caught there, which lets the screen be examined halfway.
 */
#include "editor/charset_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bios.h"
#include "core/headless/headless_platform.h"
#include "display/console.h"
#include "editor/character_sets.h"
#include "formats/crunched.h"
#include "tests/screen_text.h"

namespace vx {
namespace {

// Every slot its own colour, so that each region shows which slot painted it.
ColourScheme numberedScheme() {
  ColourScheme scheme{};
  // Starting at 0x10 keeps even slot 0 apart from the zero attribute of a cell that nothing has
  // painted.
  for (std::size_t i = 0; i < scheme.size(); ++i) scheme[i] = static_cast<Attribute>(0x10 + i);
  return scheme;
}

// Takes the column before the row, while textOf wants the row first; the swap happens here.
std::string textAt(const Page& page, int column, int row, int length) { return test::textOf(page, row, column, length); }
std::uint8_t charAt(const Page& page, int x, int y) { return cellCharacter(cellAt(page, x, y)); }
Attribute attrAt(const Page& page, int x, int y) { return cellAttribute(cellAt(page, x, y)); }

TEST(CharsetChart, ArtIsWhatTheEncoderMakesOfIt) {
  Page page{};
  fillWords(page.data(), kColumns * kRows, makeCell(' ', 0x07), 2);
  const auto art = charsetChartArt();
  decodeCrunched(art, page, 1, 2, identityColourMap());
  // The region starts at the corner the art was decoded to and its 24 rows reach from row 2 to row
  // 25. Equal bytes mean the art is stored just as encodeCrunched would write it.
  EXPECT_EQ(encodeCrunched(page, 1, 2, kColumns, 24), std::vector<std::uint8_t>(art.begin(), art.end()));
}

TEST(CharsetChart, ShowsTheTextAndEverySetUnderItsKeys) {
  const ColourScheme scheme = numberedScheme();
  const Page chart = buildCharsetChart(scheme);
  struct Text { int column, row; std::string text; };
  const Text texts[] = {
      {16, 2, "Extended Character Set Special Function Key Symbols"},
      {26, 5, "F1  F2  F3  F4  F5  F6  F7  F8  F9  F10"},
      {21, 6, "Set"},
      {22, 7, "1 "},
      {22, 15, "9 "},
      {22, 16, "10"},
      {22, 21, "15"},
      {4, 11, "ALT (F1-F10)"},
      {4, 19, "CTRL (F1-F5)"},
      {19, 24, std::string("Use \x18\x19 Arrow Keys to Select - Any Key to Return")},
  };
  for (const Text& t : texts)
    EXPECT_EQ(textAt(chart, t.column, t.row, static_cast<int>(t.text.size())), t.text) << t.row;
  // The brackets joining the labels to their sets.
  EXPECT_EQ(charAt(chart, 17, 7), 218);
  // In code page 437, 218 and 192 are the upper and lower left corners and 180 is a tee pointing
  // left. One bracket spans rows 7-16, with its tee on the ALT label's row 11, and the other spans
  // rows 17-21 for CTRL.
  EXPECT_EQ(charAt(chart, 17, 11), 180);
  EXPECT_EQ(charAt(chart, 17, 16), 192);
  EXPECT_EQ(charAt(chart, 17, 17), 218);
  EXPECT_EQ(charAt(chart, 17, 21), 192);

  for (int set = 1; set <= kCharacterSets; ++set) {
    const int row = 6 + set;
    const Attribute stripe = scheme[set % 2 == 1 ? slot::ChartOddRow : slot::ChartEvenRow];
    for (int k = 0; k < 10; ++k) {
      // Each character stands under the digit of its key's heading: the headings start at column
      // 26 and are four apart, so F1 is at 27 and F10 at 27 + 36 = 63.
      const int column = 27 + 4 * k;
      EXPECT_EQ(charAt(chart, column, row), characterSet(set)[static_cast<std::size_t>(k)]) << set << " F" << k + 1;
      // F10 is left out because the cell after it, column 64, is already outside the stripe.
      if (k < 9) {
        EXPECT_EQ(charAt(chart, column + 1, row), ' ') << set << " F" << k + 1;
      }
    }
    EXPECT_EQ(attrAt(chart, 27, row), stripe) << set;
    EXPECT_EQ(attrAt(chart, 63, row), stripe) << set;
    EXPECT_EQ(attrAt(chart, 26, row), scheme[slot::ChartScreen]) << set;
    EXPECT_EQ(attrAt(chart, 64, row), scheme[slot::ChartScreen]) << set;
    EXPECT_EQ(attrAt(chart, 20, row), scheme[slot::ChartHighlight]) << set;
    EXPECT_EQ(attrAt(chart, 24, row), scheme[slot::ChartHighlight]) << set;
    EXPECT_EQ(attrAt(chart, 25, row), scheme[slot::ChartScreen]) << set;
  }
  EXPECT_EQ(attrAt(chart, 20, 5), scheme[slot::ChartHighlight]);
  EXPECT_EQ(attrAt(chart, 65, 5), scheme[slot::ChartHighlight]);
  EXPECT_EQ(attrAt(chart, 66, 5), scheme[slot::ChartScreen]);
  EXPECT_EQ(attrAt(chart, 22, 6), scheme[slot::ChartHighlight]);
  EXPECT_EQ(attrAt(chart, 22, 22), scheme[slot::ChartScreen]);
  EXPECT_EQ(attrAt(chart, 1, 1), scheme[slot::ChartScreen]);
  EXPECT_EQ(attrAt(chart, 80, 25), scheme[slot::ChartScreen]);
}

constexpr std::uint16_t kEditScreen = makeCell('#', 0x2A);

// The chart over an edit screen, with the cursor and the mouse at (10, 5).
struct ChartRun {
  // Must stay declared before ui, which is built from it: members are initialised in declaration
  // order.
  HeadlessPlatform platform;
  UiContext ui;
  Page chart;
  int answer = 0;
  bool scriptRanOut = false;

  ChartRun(const std::string& script, int activeSet, bool mouse = true, int earlierReleases = 0)
      : platform(std::get<KeyScript>(parseKeyScript(script))),
        ui(makeUiContext(platform, plainKeySource(platform))),
        chart(buildCharsetChart(numberedScheme())) {
    ui.scheme = numberedScheme();
    platform.mouse.installed = mouse;
    initMouse(ui);
    // Set after initMouse, so the count stands when the chart starts whatever the initialisation
    // does to it.
    platform.mouse.releaseCount[kButtonLeft] = earlierReleases;
    fillWords(platform.display.memory.data(), kColumns * kRows, kEditScreen, 2);
    biosSetCursor(platform.display, 10, 5);
    setMousePosition(ui, 10, 5);
    try {
      answer = runCharsetChart(ui, chart, activeSet);
    } catch (const ProgramExit&) {
      // The answer stays 0 here, which is no set number, and the screen keeps what the chart last
      // showed.
      scriptRanOut = true;
    }
  }
};

TEST(CharsetChart, UpDownAndTheMouseChooseASetThatAnyPlainKeyOrReleaseTakes) {
  struct Case { const char* what; int active; const char* script; int chosen; bool usesMouse; };
  // Set n is on row 6 + n, so a click on row 12 takes set 6. A mouse sent to row 2 is held at row
  // 7, set 1, and a press on row 10 released on row 11 gives set 5.
  const Case cases[] = {
      {"Esc keeps the set under the cursor", 4, "<Down><Down><Esc>", 6, false},
      {"Esc straight away keeps the active set", 9, "<Esc>", 9, false},
      {"Enter", 3, "<Up><Enter>", 2, false},
      {"a letter", 3, "<Down>q", 4, false},
      {"Up stops at set 1", 3, "<Up><Up><Up><Up><Up><Esc>", 1, false},
      {"Down stops at set 15", 13, "<Down><Down><Down><Down><Esc>", 15, false},
      {"other extended keys change nothing", 5, "<F1><Left><PgDn><Alt-F3><Down><Esc>", 6, false},
      {"a click takes the row the mouse is on", 1, "<Mouse:80,12><Click:L>", 6, true},
      {"the mouse cannot leave the set rows", 8, "<Mouse:40,2><Click:R>", 1, true},
      {"a press alone does not end it, its release does", 1, "<Mouse:80,10><Down:L><Mouse:80,11><Up:L>", 5, true},
  };
  for (const Case& c : cases) {
    for (const bool mouse : {true, false}) {
      // Key cases run with and without a mouse; a script that moves the mouse makes sense only
      // with one.
      if (c.usesMouse && !mouse) continue;
      const std::string what = std::string(c.what) + (mouse ? "" : ", without a mouse");
      ChartRun run(c.script, c.active, mouse);
      ASSERT_FALSE(run.scriptRanOut) << what;
      EXPECT_EQ(run.answer, c.chosen) << what;
      // Everything is as it was before the chart.
      EXPECT_EQ(attrAt(run.platform.display.memory, 1, 1), kEditScreen >> 8) << what;
      // Column 67 of the chosen row is where the marker last stood.
      EXPECT_EQ(charAt(run.platform.display.memory, 67, 6 + c.chosen), '#') << what;
      EXPECT_EQ(run.platform.display.cursorColumn, 10) << what;
      EXPECT_EQ(run.platform.display.cursorRow, 5) << what;
      EXPECT_EQ(run.ui.mouse.column, 10) << what;
      EXPECT_EQ(run.ui.mouse.row, 5) << what;
      EXPECT_EQ(run.platform.mouse.maxY, (kRows - 1) * 8) << what << ": the mouse has the whole screen again";
      EXPECT_TRUE(run.ui.statusDirty) << what;
    }
  }
}

// The click on the menu item that opened the chart is not the click that closes it.
TEST(CharsetChart, AReleaseFromBeforeTheChartDoesNotEndIt) {
  ChartRun run("<Down><Enter>", 2, true, 1);
  // Had the earlier release counted, the chart would have closed at once with set 2.
  EXPECT_EQ(run.answer, 3);
}

TEST(CharsetChart, MarksTheRowUnderTheCursorWhileItIsUp) {
  ChartRun run("<Down><Down>", 2);  // the script runs out with the chart still shown
  ASSERT_TRUE(run.scriptRanOut);
  const Page& shown = run.platform.display.memory;
  EXPECT_EQ(textAt(shown, 67, 10, 11), "<-- Current");
  EXPECT_EQ(attrAt(shown, 67, 10), numberedScheme()[slot::MessageText]);
  // Row 9 belongs to set 3, passed on the way from 2 to 4: the marker is wiped when the cursor
  // leaves a row.
  EXPECT_EQ(textAt(shown, 67, 9, 11), std::string(11, ' '));
  EXPECT_EQ(run.platform.display.cursorColumn, 80);
  EXPECT_EQ(run.platform.display.cursorRow, 10);
  EXPECT_EQ(textAt(shown, 16, 2, 8), "Extended");
}

}  // namespace
}  // namespace vx

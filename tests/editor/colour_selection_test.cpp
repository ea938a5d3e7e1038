// Choosing the pen's colours: the colour keys, Alt-U, and the two colour dialogs driven
// by keys and by the mouse, as a person would.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/clear_colour_dialog.h"
#include "editor/colour_dialog.h"
#include "editor/colour_panels.h"
#include "display/layers.h"
#include "formats/crunched.h"
#include "help/help_contexts.h"
#include "tests/editor_rig.h"

namespace vx {
namespace {

using test::EditorRig;

// A foreground of 16-31 is colour 0-15 with blink, and the background is 0-7, so a pen fits one
// attribute byte.
struct Pen {
  int foreground, background;
  bool operator==(const Pen&) const = default;
};

// Lets a failed EXPECT_EQ print pens readably; it has to stay in Pen's own namespace for gtest to
// find it.
std::ostream& operator<<(std::ostream& os, const Pen& p) { return os << p.foreground << " on " << p.background; }

// The editor past start-up with the given pen, then the edit loop over the script.
EditorRig runWithPen(const std::string& script, Pen pen) {
  // The rig is built first and the pen set before runLoop, so the script's first key already meets
  // the given colours.
  EditorRig rig(script);
  rig.e().colours.currentForeground = pen.foreground;
  rig.e().colours.currentBackground = pen.background;
  rig.runLoop();
  return rig;
}

Pen penOf(EditorRig& rig) { return {rig.e().colours.currentForeground, rig.e().colours.currentBackground}; }

TEST(ColourKeys, StepAndWrap) {
  struct Case { const char* keys; Pen from, to; };
  // The foreground counts straight through from 15 to 16, into the blinking colours, and wraps
  // between 31 and 0; the background wraps between 7 and 0. Scan codes 144 and 150 step the
  // foreground as Ctrl-Up and Ctrl-Down do.
  const Case cases[] = {
      {"<Ctrl-Up>", {31, 2}, {0, 2}},
      {"<Ctrl-Up>", {15, 2}, {16, 2}},
      {"<Ctrl-Down>", {0, 2}, {31, 2}},
      {"<Scan:144>", {31, 0}, {0, 0}},
      {"<Scan:150>", {0, 0}, {31, 0}},
      {"<Ctrl-Left>", {7, 0}, {7, 7}},
      {"<Ctrl-Right>", {7, 7}, {7, 0}},
      {"<Ctrl-Right><Ctrl-Right><Ctrl-Up>", {7, 1}, {8, 3}},
  };
  for (const Case& c : cases) {
    // The leading Right puts the cursor in column 2, away from the corner, so a colour key that
    // also moved it left or right would put the x in another column.
    EditorRig rig = runWithPen(std::string("<Right>") + c.keys + "x", c.from);
    EXPECT_EQ(penOf(rig), c.to) << c.keys;
    // Nothing moved: the text goes where the cursor was, in the new colours, and the
    // status line shows them.
    EXPECT_EQ(rig.pageCell(1, 2, 1), makeCell('x', composeAttribute(c.to.foreground, c.to.background))) << c.keys;
    EXPECT_EQ(rig.screenAttr(10, 25), composeAttribute(c.to.foreground, c.to.background)) << c.keys;
    EXPECT_EQ(rig.beeps(), 0) << c.keys;
  }
}

TEST(ColourUnderCursor, TakesTheDisplayedCellWithItsBlink) {
  struct Case { Attribute attribute; Pen pen; };
  // The low four bits are the foreground, bits 4-6 the background, and bit 7 adds 16 to the
  // foreground. 0x9E is therefore 14 + 16 = 30 on 1, and 0xF0 is 16 on 7.
  const Case cases[] = {{0x9E, {30, 1}}, {0x07, {7, 0}}, {0xF0, {16, 7}}, {0x4F, {15, 4}}};
  for (const Case& c : cases) {
    EditorRig rig("<Right><Alt-U>");
    rig.put(1, 2, 1, 'q', c.attribute);
    // Alt-U reads the displayed cell, so the screen has to show the q before the script runs.
    refreshScreen(rig.e().pages, rig.e().colours, rig.e().area, rig.e().ui.video);
    rig.runLoop();
    EXPECT_EQ(penOf(rig), c.pen) << int{c.attribute};
    EXPECT_EQ(rig.screenAttr(10, 25), c.attribute) << "the status line shows the new pen";
  }
  // With the layers shown, a cell of a page behind shows through the empty front cell.
  EditorRig layered("<Alt-U>");
  Editor& e = layered.e();
  ASSERT_GE(e.pages.pageCount, 2);
  layered.put(2, 1, 1, 'q', 0x9E);
  e.pages.layersShown = true;
  // The order matters: the cell goes onto page 2 first, then the image of the pages behind is
  // rebuilt, and only then is the screen drawn from it.
  rebuildBehindImage(e.pages, e.colours);
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  layered.runLoop();
  EXPECT_EQ(penOf(layered), (Pen{30, 1}));
}

// Mouse positions as the key script writes them.
std::string click(int column, int row) {
  // The mouse is moved before the button is clicked, and the column comes first: click(47, 5)
  // gives <Mouse:47,5><Click:L>.
  return "<Mouse:" + std::to_string(column) + "," + std::to_string(row) + "><Click:L>";
}

// The dialog asks for the foreground and then the background. Enter or a click finishes one step,
// so a script that clicks a foreground needs only one more Enter, while Esc leaves from either
// step and keeps what was entered so far.
TEST(ColourDialog, ValueEntryByKeysAndMouse) {
  // Refused digits and letters are silent, so beeps stays 0 except where a case names a count.
  struct Case { const char* what; std::string keys; Pen from, to; int beeps = 0; };
  // A digit is appended only if the result stays in range: in 40 the 4 is taken, 40 is over 31,
  // and 4 remains. After 12, a backspace and a 9 the entry is 19; Up from 0 leaves 1 in the entry,
  // so a typed 1 makes 11. For clicks on row 5, columns 17-18 give 0, column 19 begins 1 and
  // column 63 is the last that counts; on row 11, columns 30-31 give 0 and column 32 gives 1.
  const Case cases[] = {
      {"two digits", "25<Enter><Enter>", {15, 0}, {25, 0}},
      {"a second digit beyond 31 is refused", "40<Enter><Enter>", {15, 0}, {4, 0}},
      {"a leading zero", "07<Enter><Enter>", {15, 0}, {7, 0}},
      {"backspace takes the last digit back", "12<BS>9<Enter><Enter>", {15, 0}, {19, 0}},
      {"an empty entry keeps the value", "1<BS><BS><Enter><Enter>", {15, 3}, {15, 3}},
      {"the background", "<Enter>5<Enter>", {15, 0}, {15, 5}},
      {"a background digit beyond 7 is refused", "<Enter>8<Enter>", {15, 2}, {15, 2}},
      {"Esc keeps a typed foreground and asks no background", "3<Esc>", {15, 1}, {3, 1}},
      {"Esc keeps what the arrows chose", "<Up><Up><Esc>", {15, 1}, {17, 1}},
      {"Esc in the background step keeps the foreground", "9<Enter>2<Esc>", {15, 1}, {9, 2}},
      {"Up wraps 31 to 0", "<Up><Enter><Enter>", {31, 0}, {0, 0}},
      {"Down wraps 0 to 31", "<Down><Enter><Enter>", {0, 0}, {31, 0}},
      {"Right and Left step too", "<Right><Right><Left><Enter><Enter>", {4, 0}, {5, 0}},
      {"Left wraps the background 0 to 7", "<Enter><Left><Enter>", {15, 0}, {15, 7}},
      {"Right wraps the background 7 to 0", "<Enter><Right><Enter>", {15, 7}, {15, 0}},
      {"a typed number is the base of an arrow step", "2<Up><Enter><Enter>", {15, 0}, {3, 0}},
      {"after an arrow the entry holds the value", "<Up>1<Enter><Enter>", {0, 0}, {11, 0}},
      {"other extended keys beep", "<Home><F1><Enter><Enter>", {15, 0}, {15, 0}, 2},
      {"letters are ignored", "1a2<Enter><Enter>", {15, 0}, {12, 0}},
      {"a click on a foreground number", click(47, 5) + "<Enter>", {15, 0}, {10, 0}},
      {"the first cell of the foreground numbers", click(17, 5) + "<Enter>", {15, 0}, {0, 0}},
      {"a blinking foreground", click(17, 6) + "<Enter>", {15, 0}, {16, 0}},
      {"the last cell of the foreground numbers", click(63, 6) + "<Enter>", {15, 0}, {31, 0}},
      {"a number's cells start two left of its last digit", click(19, 5) + click(32, 11), {15, 0}, {1, 1}},
      {"and end at its last digit", click(18, 5) + click(31, 11), {15, 3}, {0, 0}},
      {"clicks pick both colours", click(21, 5) + click(51, 11), {15, 0}, {1, 7}},
      {"the first background cell", "<Enter>" + click(30, 11), {15, 3}, {15, 0}},
      {"a click beside the numbers acts as Enter", click(64, 5) + click(29, 11), {15, 3}, {15, 3}},
      {"a click off the panel takes the typed number", "7" + click(5, 20) + "<Esc>", {15, 3}, {7, 3}},
      {"a click picks over a typed number", "7" + click(24, 5) + "<Esc>", {15, 3}, {2, 3}},
      {"the background row is no foreground", click(33, 11) + "<Esc>", {15, 3}, {15, 3}},
      {"the foreground rows are no background", "<Enter>" + click(30, 5), {15, 3}, {15, 3}},
      {"the right button picks too", "<Mouse:26,6><Click:R><Esc>", {15, 3}, {19, 3}},
  };
  for (const Case& c : cases) {
    // The final x also proves that the dialog has closed: if it were still waiting, it would
    // ignore the letter and the page's first cell would stay blank.
    EditorRig rig = runWithPen("<Alt-A>" + c.keys + "x", c.from);
    EXPECT_EQ(penOf(rig), c.to) << c.what;
    // The dialog is gone: the x after it is typed on the page in the colours chosen.
    EXPECT_EQ(rig.pageCell(1, 1, 1), makeCell('x', composeAttribute(c.to.foreground, c.to.background))) << c.what;
    EXPECT_EQ(rig.beeps(), c.beeps) << c.what;
  }
}

TEST(ColourDialog, PanelShowsTheNumbersInTheirColoursAndTheSampleFollows) {
  // Foreground 3 on 1 typed over the arrows' 12 on 4; the dialog is still waiting.
  EditorRig rig = runWithPen("ABC<Alt-A><Up>", {11, 4});
  // The pen starts at 11 on 4 and the single Up makes it 12. The script ends there, so the screen
  // read below is the dialog's, still waiting in the foreground step.
  EXPECT_EQ(rig.screenText(3, 27, 28), "Available Foreground Colors:");
  EXPECT_EQ(rig.screenText(9, 27, 28), "Available Background Colors:");
  EXPECT_EQ(rig.screenText(18, 22, 38), "Please Select Foreground Color (0-31):");
  EXPECT_EQ(rig.screenText(20, 22, 38), "Please Select Background Color  (0-7):");
  EXPECT_EQ(rig.screenText(15, 27, 28), "Foreground=12   Background=4");
  EXPECT_EQ(rig.screenText(18, 61, 2), "12");
  // The entry 12 fills columns 61-62 and the cursor waits right behind it.
  EXPECT_EQ(rig.display().cursorColumn, 63);
  EXPECT_EQ(rig.display().cursorRow, 18);
  struct Number { int column, row; const char* text; Attribute attribute; };
  // Each number is drawn in its own colour on black, blinking from 16 on: 17 is 0x80 + 1 = 0x81.
  // Black would vanish there, so 0 and 16 are drawn on background 7, as 0x70 and 0xF0.
  const Number numbers[] = {
      {18, 5, "0", 0x70}, {21, 5, "1", 0x01}, {47, 5, "10", 0x0A}, {62, 5, "15", 0x0F},
      {17, 6, "16", 0xF0}, {20, 6, "17", 0x81}, {62, 6, "31", 0x8F},
      {30, 11, "0", 0x70}, {33, 11, "1", 0x01}, {51, 11, "7", 0x07},
  };
  for (const Number& n : numbers) {
    const int width = static_cast<int>(std::string(n.text).size());
    EXPECT_EQ(rig.screenText(n.row, n.column, width), n.text) << n.text;
    for (int k = 0; k < width; ++k) EXPECT_EQ(rig.screenAttr(n.column + k, n.row), n.attribute) << n.text;
  }
  EXPECT_EQ(rig.screenText(14, 34, 14), "Current Colors");
  // 0x4C is 12 on 4. The sample covers just the 14 letters of its caption, columns 34-47, and the
  // cells on both sides must differ.
  for (int x = 34; x <= 47; ++x) EXPECT_EQ(rig.screenAttr(x, 14), 0x4C) << x;
  EXPECT_NE(rig.screenAttr(33, 14), 0x4C);
  EXPECT_NE(rig.screenAttr(48, 14), 0x4C);
}

TEST(ColourDialog, PutsTheScreenCursorAndHelpTopicBack) {
  const std::string before = "ABC<Down><Tab>";
  // A run of the same keys without the dialog gives the screen to compare with.
  EditorRig plain = runWithPen(before, {15, 0});
  std::vector<int> topics;
  // Alt-H is pressed once in each step, so two topics are recorded. The Enter in the second step
  // keeps the background at 0.
  EditorRig rig(before + "<Alt-A><Alt-H>5<Enter><Alt-H><Enter>");
  rig.e().keys.showHelp = [&] { topics.push_back(rig.e().keys.helpContext); };
  rig.runLoop();
  EXPECT_EQ(topics, (std::vector<int>{help::ColourDialog, help::ColourDialog}));
  // Row 25 is left out because its pen colours rightly change, from 15 on 0 to 5 on 0.
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(rig.screenText(row), plain.screenText(row)) << row;
  EXPECT_EQ(rig.display().cursorColumn, 10);
  EXPECT_EQ(rig.display().cursorRow, 2);
  EXPECT_EQ(rig.e().colours.currentForeground, 5);
  EXPECT_EQ(rig.screenAttr(10, 25), 0x05);
}

// Random typing, stepping and clicking anywhere: the colours stay in range, and the
// screen, the cursor and the help topic come back whatever ended the dialog.
TEST(ColourDialog, RandomSessionsKeepTheRules) {
  // The fixed seed repeats the same sessions on every run with a given library, and a failure
  // prints the script that led to it.
  std::mt19937 random(20261216);
  const std::vector<std::string> keys = {"0", "1", "3", "7", "9", "<BS>", "<Up>", "<Down>", "<Left>",
                                         "<Right>", "<Home>", "q", "<Enter>"};
  for (int session = 0; session < 150; ++session) {
    std::string script;
    const int length = std::uniform_int_distribution<int>(0, 12)(random);
    for (int k = 0; k < length; ++k) {
      if (random() % 6 == 0) {
        // Drawn in a statement of its own: the evaluation order of function arguments is
        // unspecified, so two draws inside one call could swap between compilers.
        const int column = std::uniform_int_distribution<int>(1, 80)(random);
        script += click(column, std::uniform_int_distribution<int>(1, 23)(random));
      } else {
        script += keys[random() % keys.size()];
      }
    }
    // The closing Esc keys end a dialog that the random keys left open. If it closed earlier, the
    // remaining keys are simply not read, since no edit loop runs here.
    EditorRig rig(script + "<Esc><Esc>");
    Editor& e = rig.e();
    e.colours.currentForeground = static_cast<int>(random() % 32);
    e.colours.currentBackground = static_cast<int>(random() % 8);
    const Page before = rig.display().memory;
    const int column = rig.display().cursorColumn, row = rig.display().cursorRow;
    // A topic other than the dialog's own, so that a missing restore would show.
    e.keys.helpContext = help::FillOptions;
    colourDialog(e);
    EXPECT_GE(e.colours.currentForeground, 0) << script;
    EXPECT_LE(e.colours.currentForeground, 31) << script;
    EXPECT_GE(e.colours.currentBackground, 0) << script;
    EXPECT_LE(e.colours.currentBackground, 7) << script;
    // The whole screen is compared, row 25 included, even when the pen has changed: the dialog
    // itself leaves the status line as it found it.
    EXPECT_TRUE(rig.display().memory == before) << script;
    EXPECT_EQ(rig.display().cursorColumn, column) << script;
    EXPECT_EQ(rig.display().cursorRow, row) << script;
    EXPECT_EQ(e.keys.helpContext, help::FillOptions) << script;
  }
}

// This dialog has a single step. It returns true after Enter or a click and false after Esc, but
// the value entered stays in clearBackground in both cases: 4 and Esc gives false with the
// background at 4.
TEST(ClearColourDialog, ChoosesTheClearBackground) {
  struct Case { const char* what; std::string keys; int from, to; bool chosen; };
  // Down from 0 wraps to 7, and a refused 9 leaves the old 2 for Enter to confirm. A click on row
  // 12, below the numbers, acts as Enter too.
  const Case cases[] = {
      {"a digit", "3<Enter>", 0, 3, true},
      {"a digit beyond 7 is refused", "9<Enter>", 2, 2, true},
      {"Esc keeps a typed number", "4<Esc>", 0, 4, false},
      {"Esc keeps the arrow's step", "<Down><Esc>", 0, 7, false},
      {"Up wraps 7 to 0", "<Up><Enter>", 7, 0, true},
      {"a click", click(51, 11), 2, 7, true},
      {"a click elsewhere", click(51, 12), 2, 2, true},
  };
  for (const Case& c : cases) {
    EditorRig rig(c.keys);
    rig.e().colours.clearBackground = c.from;
    const Page before = rig.display().memory;
    EXPECT_EQ(clearColourDialog(rig.e()), c.chosen) << c.what;
    EXPECT_EQ(rig.e().colours.clearBackground, c.to) << c.what;
    // The clear background is separate from the pen, whose own background must not follow it.
    EXPECT_EQ(rig.e().colours.currentBackground, 0) << c.what;
    EXPECT_TRUE(rig.display().memory == before) << c.what;
  }
}

TEST(ClearColourDialog, PanelAndSample) {
  // Up takes the 5 set below to 6, and the script ends with the dialog still open.
  EditorRig rig("<Alt-D><Up>");
  rig.e().colours.clearBackground = 5;
  rig.runLoop();
  EXPECT_EQ(rig.screenText(4, 24, 33), "Change Default Clear Screen Color");
  EXPECT_EQ(rig.screenText(14, 32, 18), "Current Color = 6 ");
  EXPECT_EQ(rig.screenText(18, 22, 37), "Please Select Background Color (0-7):");
  // 0x6F is foreground 15 on the new background 6; the sample reaches to column 48, where the
  // digit stands.
  for (int x = 32; x <= 48; ++x) EXPECT_EQ(rig.screenAttr(x, 14), 0x6F) << x;
  EXPECT_EQ(rig.screenAttr(30, 11), 0x70);
  // These 47 cells, columns 17-63, are where the colour dialog shows foregrounds 0-15.
  EXPECT_EQ(rig.screenText(5, 17, 47), std::string(47, ' ')) << "no foreground numbers";
  EXPECT_EQ(rig.display().cursorColumn, 61);
  EXPECT_EQ(rig.display().cursorRow, 18);
}

TEST(ClearColourDialog, ErasesTakeTheNewBackgroundOutsideAnimatorMode) {
  // Delete leaves a blank on the clear background in column 80.
  EditorRig rig = runWithPen("<Alt-D>2<Enter><Del>", {14, 0});
  // The blank takes its foreground from the pen and its background from the dialog, 14 on 2 or
  // 0x2E; the pen's own background would have given 0x0E.
  EXPECT_EQ(rig.pageCell(1, 80, 1), makeCell(' ', composeAttribute(14, 2)));
}

TEST(ColourDialog, AltAAtTheFillCharacterQuestion) {
  // Paint with characters: Alt-A at the character question chooses red on blue first;
  // help afterwards is paint's again.
  std::vector<int> topics;
  // Alt-A interrupts the character question, 4 and 1 answer the dialog's two steps, and the
  // question then goes on: Alt-H records its topic and the star answers it.
  EditorRig rig("<Alt-P>C<Alt-A>4<Enter>1<Enter><Alt-H>*");
  rig.e().keys.showHelp = [&] { topics.push_back(rig.e().keys.helpContext); };
  rig.runLoop();
  EXPECT_EQ(topics, std::vector<int>{help::Paint});
  EXPECT_EQ(rig.beeps(), 0);
  EXPECT_EQ(penOf(rig), (Pen{4, 1}));
  EXPECT_EQ(rig.pageCell(1, 40, 12), makeCell('*', 0x0F)) << "Character paint keeps the colours";
  EditorRig both = runWithPen("<Alt-P>B<Alt-A>4<Enter>1<Enter>*", {15, 0});
  // With B the paint lays down colours as well as the character, so the cell carries the pen just
  // chosen, 4 on 1, which is 0x14.
  EXPECT_EQ(both.pageCell(1, 40, 12), makeCell('*', 0x14));
}

TEST(ColourPanels, ArtRoundTripsThroughTheEncoder) {
  for (const auto art : {colourPanelArt(), clearColourPanelArt()}) {
    Page page{};
    fillWords(page.data(), kColumns * kRows, makeCell(' ', 0), 2);
    decodeCrunched(art, page, 1, 1, identityColourMap());
    // Both panels are decoded at the top left corner and encoded again from there over 22 rows;
    // equal bytes mean the stored art is just what the encoder writes.
    const std::vector<std::uint8_t> again = encodeCrunched(page, 1, 1, kColumns, 22);
    EXPECT_EQ(again, std::vector<std::uint8_t>(art.begin(), art.end()));
  }
}

}  // namespace
}  // namespace vx

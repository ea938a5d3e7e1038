/*
 * Checks the prompts that wait for an answer: yes or no, a choice of letters, a page, a number, a
 * line of text, and a timed pause. Each case builds a UiRig whose script supplies keys, mouse
 * events and waits, calls one prompt, and compares the returned answer with the beeps, the screen
 * and the input left over. Time is the rig's virtual time, so waits can be measured closely. When
 * a script runs out while a prompt still waits, ProgramExit is thrown, and one test uses this to
 * look at an open picker.
 */
#include "ui/prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bios.h"
#include "ui/message_line.h"
#include "ui/ui_rig.h"

namespace vx {
namespace {

using test::UiRig;

// Letters answer in either case. Alt-Y and Alt-N are not Y and N: each one beeps once, and the
// question stays open until the n.
TEST(AskYesNo, YAndEnterAreYesNAndEscAreNoOtherKeysBeep) {
  struct Case {
    const char* script;
    bool answer;
    int beeps;
  };
  const Case cases[] = {
      {"Y", true, 0},      {"y", true, 0},       {"<Enter>", true, 0}, {"N", false, 0},
      {"<Esc>", false, 0}, {"qN", false, 1},     {"<F1>Y", true, 1},   {"<Alt-Y><Alt-N>n", false, 2},
  };
  for (const Case& c : cases) {
    UiRig rig(c.script);
    EXPECT_EQ(askYesNo(rig.ui, "Save"), c.answer) << c.script;
    EXPECT_EQ(rig.beeps(), c.beeps) << c.script;
    EXPECT_FALSE(rig.ui.keys.keyAvailable()) << c.script << ": an extended key is read whole";
  }
}

TEST(AskYesNo, TheQuestionIsShownWithItsAnswersAndTheCursorOnTheLastPlace) {
  // The wait keeps the y from being there at the start; a key typed ahead would answer before the
  // question is drawn.
  UiRig rig("<Wait:10>y");
  EXPECT_TRUE(askDoYouWant(rig.ui, "really ", "delete A.ANS"));
  const std::string shown = "Do you really want to delete A.ANS? (Yes/No)";
  EXPECT_EQ(test::trimRight(rig.text(24)), shown);
  // The shown text has 44 characters, so column 45 stays blank and the cursor stands on column 46.
  EXPECT_EQ(rig.display().cursorColumn, static_cast<int>(shown.size()) + 2);  // the backspace
  EXPECT_TRUE(rig.ui.statusDirty);
  EXPECT_TRUE(rig.ui.message.choiceText.empty());
}

// Answers come back in capitals whatever case was typed. With "xS" the first key is used up
// without answering, so the prompt is drawn before S is read.
TEST(AskChoice, AnAllowedKeyTypedAheadAnswersWithoutThePromptEverShowing) {
  struct Case {
    const char* script;
    std::uint8_t answer;
    bool promptShown;
  };
  const Case cases[] = {
      {"s", 'S', false},
      {"xS", 'S', true},  // a key that does not answer is dropped, without a beep
  };
  for (const Case& c : cases) {
    UiRig rig(c.script);
    rig.platform.delay(5);  // the first key has arrived
    EXPECT_EQ(askChoice(rig.ui, "Exit or ~S~hell", "YNS\r\x1b"), c.answer) << c.script;
    EXPECT_EQ(test::trimRight(rig.text(24)).empty(), !c.promptShown) << c.script;
    EXPECT_EQ(rig.beeps(), 0) << c.script;
  }
}

// Button 1 counts as Enter, so where Enter is not allowed the click is passed over and the Y after
// it answers. Button 2 calls promptMenu with the prompt text, tildes included, and the prompt then
// goes on waiting for its key.
TEST(AskChoice, MouseButtonOneIsEnterWhereAllowedAndButtonTwoOpensTheChoiceMenu) {
  struct Case {
    const char* script;
    const char* allowed;
    bool withMenu;
    std::uint8_t answer;
    int menusOpened;
  };
  const Case cases[] = {
      {"<Click:L>", "YN\r\x1b", true, kEnter, 0},
      {"<Click:L>Y", "YN\x1b", true, 'Y', 0},
      {"<Click:R>N", "YN\r\x1b", true, 'N', 1},
      {"<Click:R>N", "YN\r\x1b", false, 'N', 0},  // no menu yet: the button does nothing
  };
  for (const Case& c : cases) {
    UiRig rig(c.script);
    std::vector<std::string> menus;
    // Without this assignment promptMenu stays empty, and the prompt must cope with that when
    // button 2 is released.
    if (c.withMenu) rig.ui.promptMenu = [&](const std::string& choices) { menus.push_back(choices); };
    EXPECT_EQ(askChoice(rig.ui, "Keep ~Y~es/~N~o", c.allowed), c.answer) << c.script;
    ASSERT_EQ(static_cast<int>(menus.size()), c.menusOpened) << c.script;
    if (c.menusOpened > 0) {
      EXPECT_EQ(menus[0], "Keep ~Y~es/~N~o");
    }
    EXPECT_EQ(rig.beeps(), 0) << c.script;
  }
}

TEST(AskChoice, APromptInFullScreenEditingUsesTheBoxAndPutsTheRowsBack) {
  // The wait makes sure that the box has really been drawn, so that the comparison below tests
  // putting the rows back.
  UiRig rig("<Wait:10>n");
  rig.ui.popUpMessages = true;
  rig.fillScreen();
  const Page before = rig.display().memory;
  EXPECT_FALSE(askYesNo(rig.ui, "Quit"));
  EXPECT_EQ(rig.display().memory, before);
}

// The valid digits run from 1 to the page count, so with 8 pages both 0 and 9 beep and the next
// key answers. T is accepted only with the toggle, and Enter is refused because a page has no
// default.
TEST(AskPage, DigitsUpToThePageCountTheToggleAndEsc) {
  struct Case {
    const char* script;
    bool withToggle;
    std::uint8_t answer;
    int beeps;
  };
  const Case cases[] = {
      {"1", false, '1', 0}, {"8", false, '8', 0}, {"<Esc>", false, kEsc, 0}, {"t", true, 'T', 0},
      {"04", false, '4', 1}, {"95", false, '5', 1}, {"T<Esc>", false, kEsc, 1}, {"<Enter>2", true, '2', 1},
  };
  for (const Case& c : cases) {
    UiRig rig(c.script);
    EXPECT_EQ(askPage(rig.ui, "Display Page Layer? ", 8, c.withToggle), c.answer) << c.script;
    EXPECT_EQ(rig.beeps(), c.beeps) << c.script;
  }
}

TEST(AskPage, TheMenuOffersEveryPage) {
  UiRig rig("<Click:R><Esc>");
  std::string offered;
  rig.ui.promptMenu = [&](const std::string& choices) { offered = choices; };
  askPage(rig.ui, "Page? ", 3, true);
  // Inside an entry the byte FF stands between the word and its digit, while plain blanks separate
  // the entries.
  EXPECT_EQ(offered, "Page\xFF~1~ Page\xFF~2~ Page\xFF~3~ ~T~oggle ~ESC~");
}

// Enter on an empty entry returns the default without a range check. A typed number outside the
// range beeps and clears the entry: "5" is below 32, so the second Enter finds nothing typed and
// gives 80. With None allowed, N also wins over digits typed before it.
TEST(AskNumber, TypedAnswers) {
  struct Case {
    bool allowNone;
    int minimum, maximum, defaultValue;
    const char* script;
    int answer, beeps;
  };
  const Case cases[] = {
      {false, 0, 255, 0, "<Enter>", 0, 0},
      {false, 1, 80, 80, "<Enter>", 80, 0},
      {false, 1, 127, -1, "<Enter>", -1, 0},  // "no default": -1 always passes
      {false, 0, 255, 0, "<Esc>", kNumberEscape, 0},
      {false, 0, 255, 0, "256<Enter>12<Enter>", 12, 1},
      {false, 32, 255, 80, "5<Enter><Enter>", 80, 1},
      {false, 0, 255, 7, "1234<Enter>", 123, 0},  // three digits at most
      {false, 0, 255, 0, "25<BS>7<Enter>", 27, 0},
      {false, 0, 255, 0, "xN4<Left><Enter>", 4, 0},  // N means nothing without None
      {true, 32, 255, 80, "N<Enter>", kNumberNone, 0},
      {true, 32, 255, 80, "99N<Enter>", kNumberNone, 0},
      {true, 32, 255, 80, "N5<Enter>40<Enter>", 40, 1},  // "N5" is no number
      {false, 0, 255, 0, "42<Click:L>", 42, 0},             // button 1 ends the entry
  };
  for (const Case& c : cases) {
    UiRig rig(c.script);
    EXPECT_EQ(askNumber(rig.ui, c.allowNone, c.minimum, c.maximum, c.defaultValue), c.answer) << c.script;
    EXPECT_EQ(rig.beeps(), c.beeps) << c.script;
  }
}

TEST(AskNumber, ARefusedNumberIsClearedAndTheEntryStartsAgainAfterThePrompt) {
  UiRig rig("256<Enter>9<Enter>");
  showMessage(rig.ui, "Speed? ", true, 24);
  EXPECT_EQ(askNumber(rig.ui, false, 0, 255, 0), 9);
  // The prompt fills columns 1 to 7, so the 9 stands in column 8 and the cursor in column 9.
  // Digits left from the refused 256 would show up here.
  EXPECT_EQ(test::trimRight(rig.text(24)), "Speed? 9");
  EXPECT_EQ(rig.display().cursorColumn, 9);
}

TEST(ValuePicker, DrawsAScaleAndConfinesTheMouseToIt) {
  UiRig rig("<Click:R>");
  rig.fillScreen();
  // The exit leaves the picker as it was drawn, so its frame, scale and mouse limits can be read
  // below.
  EXPECT_THROW(askNumber(rig.ui, false, 0, 100, 50), ProgramExit);  // the script ends inside
  EXPECT_EQ(rig.character(14, 10), 218);
  EXPECT_EQ(rig.character(69, 15), 217);
  // The scale runs from column 16 to column 66, with a mark at every fifth column.
  EXPECT_EQ(rig.text(11, 16, 27), "\xC0\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC1\xC4");
  EXPECT_EQ(rig.character(61, 11), 193);
  EXPECT_EQ(rig.character(66, 11), 217);
  EXPECT_EQ(rig.attribute(16, 11), rig.ui.scheme[slot::PickerFrame]);
  // The lowest value starts at column 16, the middle one at column 41, and the highest ends at
  // column 66, under the end of the scale.
  const std::string values = " 0" + std::string(24, ' ') + "50" + std::string(21, ' ') + "100";
  EXPECT_EQ(rig.text(12, 15, 66), values);
  EXPECT_EQ(rig.attribute(41, 12), rig.ui.scheme[slot::PickerValues]);
  EXPECT_EQ(rig.text(14, 23, 59), "Please position mouse on wanted value");
  EXPECT_EQ(rig.attribute(23, 14), rig.ui.scheme[slot::PickerPrompt]);
  // The scale has 50 steps for 100 values, so 50 lies 25 columns after column 16.
  EXPECT_EQ(rig.ui.mouse.column, 41);  // on the default
  EXPECT_EQ(rig.ui.mouse.row, 11);
  EXPECT_TRUE(rig.platform.mouse.pointerVisible());
  const MouseDriver& driver = rig.platform.mouse;
  // The driver counts 8 units to a cell from 0: column 16 gives 15 * 8 = 120, column 66 gives 520,
  // and row 11 gives 80 for both limits, so the pointer can move sideways only.
  EXPECT_EQ((std::array{driver.minX, driver.maxX, driver.minY, driver.maxY}), (std::array{120, 520, 80, 80}));
}

// The value grows evenly from column 16 to column 66. Column 26 is 10 of 50 steps, which gives 20
// on a scale to 100; the backspace then leaves "2", so the picked value goes on as typed text.
// When minimum and maximum are equal, any column gives that value.
TEST(ValuePicker, TheMouseColumnGivesTheValue) {
  struct Case {
    int minimum, maximum, defaultValue;
    const char* script;
    int answer;
  };
  const Case cases[] = {
      {0, 100, 0, "<Click:R><Mouse:41,11><Click:R>", 50},
      {0, 255, 0, "<Click:R><Mouse:80,20><Click:R>", 255},   // held to the end of the scale
      {10, 20, 15, "<Click:R><Mouse:16,11><Click:R>", 10},
      {5, 5, 5, "<Click:R><Mouse:30,11><Click:R>", 5},       // a scale of one value
      {0, 100, 0, "<Click:R><Mouse:26,11><BS><Enter>", 2},  // a key goes on with the entry
  };
  for (const Case& c : cases) {
    UiRig rig(c.script);
    rig.fillScreen();
    showMessage(rig.ui, "Width? ", true, 24);
    const Page before = rig.display().memory;
    EXPECT_EQ(askNumber(rig.ui, false, c.minimum, c.maximum, c.defaultValue), c.answer) << c.script;
    EXPECT_EQ(test::trimRight(rig.text(24)), "Width? " + numberText(c.answer)) << c.script;
    // Takes row 24 from the screen as it is now, since the answer was written there, so that a
    // difference in any other row fails.
    Page expected = before;
    std::copy_n(rig.display().memory.begin() + cellOffset(1, 24), kRowBytes, expected.begin() + cellOffset(1, 24));
    EXPECT_EQ(rig.display().memory, expected) << c.script << ": the screen comes back";
    EXPECT_FALSE(rig.platform.mouse.pointerVisible()) << c.script;
    // The limits are those of the full screen again: 79 * 8 = 632 across and 24 * 8 = 192 down.
    EXPECT_EQ(rig.platform.mouse.maxX, 632) << c.script;
    EXPECT_EQ(rig.platform.mouse.maxY, 192) << c.script;
    EXPECT_EQ(rig.ui.mouse.cursorColumn, 1) << c.script << ": the mouse goes back to the cursor";
  }
}

// Characters past the limit are dropped, and Enter still ends the entry. Esc returns the escape
// character alone, without the text typed before it.
TEST(ReadText, UpToTheLimitUpperCasedExtendedKeysIgnored) {
  struct Case {
    int limit;
    const char* script;
    std::string answer;
  };
  const Case cases[] = {
      {8, "abcdefghij<Enter>", "ABCDEFGH"},
      {8, "ab<BS>c<Enter>", "AC"},
      {8, "<BS>x y<Enter>", "X Y"},
      {8, "<F1>a<Home>b<Enter>", "AB"},
      {8, "ab<Esc>", "\x1b"},
  };
  for (const Case& c : cases) {
    UiRig rig(c.script);
    // The cursor call takes the column first, while rig.text takes the row first; both mean column
    // 5 of row 15.
    biosSetCursor(rig.display(), 5, 15);
    EXPECT_EQ(readText(rig.ui, c.limit), c.answer) << c.script;
    if (c.answer != "\x1b") {
      EXPECT_EQ(test::trimRight(rig.text(15, 5)), c.answer) << c.script;
    }
  }
}

// The long last wait keeps the script from running out before the pause is over. A key that ends
// the pause is left unread for the caller, but a release is used up. With -3 the pause lasts its
// full three seconds and the key pressed at 1500 is still there afterwards.
TEST(WaitSeconds, EndsOnAKeyOrAReleaseUnlessTheCountIsNegative) {
  struct Case {
    int seconds;
    bool releaseEnds;  // the editor; the viewer waits through mouse buttons
    const char* script;
    std::uint64_t atLeast, atMost;
    bool keyLeft;
  };
  const Case cases[] = {
      {3, true, "<Wait:10000>", 3000, 4100, false},
      {3, true, "<Wait:1500>x<Wait:10000>", 1500, 1510, true},
      {3, true, "<Wait:1500><Click:L><Wait:10000>", 1500, 1510, false},
      {3, false, "<Wait:1500><Click:L><Wait:10000>", 3000, 4100, false},
      {-3, true, "<Wait:1500>x<Wait:10000>", 3000, 4100, true},
  };
  for (const Case& c : cases) {
    UiRig rig(c.script);
    rig.ui.releaseEndsWaits = c.releaseEnds;
    // Measured from here, so time that passed while the rig was set up does not count.
    const std::uint64_t start = rig.platform.virtualNow();
    waitSeconds(rig.ui, c.seconds);
    const std::uint64_t took = rig.platform.virtualNow() - start;
    EXPECT_GE(took, c.atLeast) << c.script;
    EXPECT_LE(took, c.atMost) << c.script;
    EXPECT_EQ(rig.ui.keys.keyAvailable(), c.keyLeft) << c.script;
  }
}

}  // namespace
}  // namespace vx

#include "ui/message_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core/bios.h"
#include "ui/ui_rig.h"

namespace vx {
namespace {

using test::UiRig;

TEST(MessageLine, TildesSwitchBetweenTheNormalAndTheMarkedColour) {
  struct Case {
    const char* text;
    const char* shown;
    const char* marks;  // per shown character: N normal (slot 3), M marked (slot 4)
  };
  const Case cases[] = {
      {"~Y~es", "Yes", "MNN"},
      {"(~Y~es/~N~o)", "(Yes/No)", "NMNNNMNN"},
      {"a~bc", "abc", "NMM"},  // an odd tilde marks the rest of the text
      {"~~x~", "x", "N"},
  };
  for (const Case& c : cases) {
    UiRig rig("");
    rig.fillScreen();
    Page otherRows = rig.display().memory;
    showMessageLine(rig.ui, c.text);
    const std::string shown = c.shown;
    EXPECT_EQ(test::trimRight(rig.text(24)), shown) << c.text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const int s = c.marks[i] == 'M' ? slot::MessageMarked : slot::MessageText;
      EXPECT_EQ(rig.attribute(static_cast<int>(i) + 1, 24), rig.ui.scheme[s]) << c.text << " at " << i;
    }
    // The rest of the row is cleared in the normal colour, whatever the tildes left.
    const int after = static_cast<int>(shown.size()) + 1;
    EXPECT_EQ(rig.attribute(after, 24), rig.ui.scheme[slot::MessageText]) << c.text;
    EXPECT_EQ(rig.attribute(kColumns, 24), rig.ui.scheme[slot::MessageText]) << c.text;
    EXPECT_EQ(rig.display().textAttribute, rig.ui.scheme[slot::MessageText]) << c.text;
    EXPECT_EQ(rig.display().cursorColumn, after) << c.text;
    EXPECT_EQ(rig.display().cursorRow, 24);
    EXPECT_FALSE(rig.display().cursorShape.hidden());
    std::copy_n(rig.display().memory.begin() + cellOffset(1, 24), kRowBytes, otherRows.begin() + cellOffset(1, 24));
    EXPECT_EQ(rig.display().memory, otherRows) << c.text << ": only row 24 changes";
  }
}

// A message too long for its row is cut off at the row's end: the console writer would
// wrap it onto the next row and, from the bottom row, scroll the whole screen.
TEST(MessageLine, LongTextsStayOnTheirRow) {
  struct Case {
    const char* what;
    int row, column;          // where the text starts
    std::string text;
    std::string shown;        // the row from the start column on
    int cursorColumn;
  };
  const std::string long160(160, 'L');
  const Case cases[] = {
      {"message line", 24, 1, long160 + " Loaded", std::string(80, 'L'), 80},
      {"bottom row", 25, 1, long160, std::string(80, 'L'), 80},
      {"tildes and a later run", 24, 70, "~abcdefgh~ijklmnop", "abcdefghijk", 80},
      {"a backspace comes back into the row", 24, 75, "abcdefgh\b\bXY", "abcdXY", 80},
      {"a line feed is a glyph", 25, 1, "one\ntwo", "one\ntwo", 8},
  };
  for (const Case& c : cases) {
    UiRig rig("");
    rig.fillScreen();
    Page expected = rig.display().memory;
    biosSetCursor(rig.display(), c.column, c.row);
    writeMarked(rig.ui, c.text);
    EXPECT_EQ(rig.text(c.row, c.column, c.column + static_cast<int>(c.shown.size()) - 1), c.shown) << c.what;
    EXPECT_EQ(rig.display().cursorRow, c.row) << c.what;
    EXPECT_EQ(rig.display().cursorColumn, c.cursorColumn) << c.what;
    std::copy_n(rig.display().memory.begin() + cellOffset(1, c.row), kRowBytes, expected.begin() + cellOffset(1, c.row));
    EXPECT_EQ(rig.display().memory, expected) << c.what << ": only its row changes";
  }

  // showMessage clears the row first and cuts what is left over.
  UiRig rig("");
  rig.fillScreen();
  Page expected = rig.display().memory;
  showMessageLine(rig.ui, long160 + " Loaded");
  EXPECT_EQ(rig.text(24), std::string(80, 'L'));
  std::copy_n(rig.display().memory.begin() + cellOffset(1, 24), kRowBytes, expected.begin() + cellOffset(1, 24));
  EXPECT_EQ(rig.display().memory, expected);
}

TEST(Popup, ACentredFramedBoxAndTheCoveredRowsComeBackWhenItCloses) {
  struct Case {
    std::string text;
    int frameLeft, innerWidth;  // 1-based column of the left frame line
    std::string shown;          // the text row inside the box
    int cursorColumn;
  };
  const Case cases[] = {
      {"~Y~es?", 37, 5, "Yes?", 42},
      // A backspace takes a place in the box but no Cell, and puts the cursor one back.
      {"Go  \b", 37, 6, "Go ", 41},
      // Too long for the screen: the box keeps its right frame line on column 80.
      {std::string(100, 'x'), 1, 78, std::string(78, 'x'), 80},
  };
  for (const Case& c : cases) {
    UiRig rig("");
    rig.ui.popUpMessages = true;
    rig.fillScreen();
    const Page before = rig.display().memory;
    biosSetCursor(rig.display(), 9, 3);

    showMessage(rig.ui, c.text, true, 24);
    const int right = c.frameLeft + c.innerWidth + 1;
    const Attribute frame = rig.ui.scheme[slot::PopupFrame];
    EXPECT_EQ(rig.character(c.frameLeft, 22), 218) << c.text;
    EXPECT_EQ(rig.character(right, 22), 191) << c.text;
    EXPECT_EQ(rig.character(c.frameLeft, 23), 179) << c.text;
    EXPECT_EQ(rig.character(right, 23), 179) << c.text;
    EXPECT_EQ(rig.character(c.frameLeft, 24), 192) << c.text;
    EXPECT_EQ(rig.character(right, 24), 217) << c.text;
    EXPECT_EQ(rig.attribute(right, 24), frame);
    EXPECT_EQ(rig.text(23, c.frameLeft + 1, c.frameLeft + static_cast<int>(c.shown.size())), c.shown) << c.text;
    EXPECT_EQ(rig.attribute(c.frameLeft + 2, 23), rig.ui.scheme[slot::PopupText]) << c.text;
    EXPECT_EQ(rig.display().cursorColumn, c.cursorColumn) << c.text;
    EXPECT_EQ(rig.display().cursorRow, 23);
    // Nothing outside the box changed.
    for (int row : {21, 25})
      EXPECT_TRUE(std::equal(before.begin() + cellOffset(1, row), before.begin() + cellOffset(1, row) + kRowBytes,
                             rig.display().memory.begin() + cellOffset(1, row)))
          << c.text << " row " << row;
    if (c.frameLeft > 1) {
      EXPECT_EQ(rig.character(c.frameLeft - 1, 23), before[cellOffset(c.frameLeft - 1, 23)]);
    }

    closePopup(rig.ui);
    EXPECT_EQ(rig.display().memory, before) << c.text;
    EXPECT_EQ(rig.display().cursorColumn, 9);
    EXPECT_EQ(rig.display().cursorRow, 3);
    EXPECT_FALSE(rig.ui.message.popupShown);
  }
}

TEST(Popup, TheMarkedLetterUsesThePopupColours) {
  UiRig rig("");
  rig.ui.popUpMessages = true;
  showPopup(rig.ui, "~Y~es", true);
  EXPECT_EQ(rig.attribute(39, 23), rig.ui.scheme[slot::PopupMarked]);
  EXPECT_EQ(rig.attribute(40, 23), rig.ui.scheme[slot::PopupText]);
}

TEST(Popup, WithoutKeepCursorTheBoxWaitsForAKeyAndLeavesItUnread) {
  UiRig rig("<Wait:100>x");
  rig.ui.popUpMessages = true;
  rig.fillScreen();
  const Page before = rig.display().memory;
  showMessageLine(rig.ui, "Saved");
  EXPECT_GE(rig.platform.virtualNow(), 100u);
  EXPECT_EQ(rig.display().memory, before);
  ASSERT_TRUE(rig.ui.keys.keyAvailable());
  EXPECT_EQ(rig.ui.keys.readKey(), Key::plain('x'));
}

TEST(Popup, ListsForceTheMessageLineAndFullScreenHasNoLineToClear) {
  UiRig rig("");
  rig.ui.popUpMessages = true;
  rig.fillScreen();
  const Page before = rig.display().memory;
  clearMessageLine(rig.ui);
  EXPECT_EQ(rig.display().memory, before);

  rig.ui.message.forceMessageLine = true;
  showMessage(rig.ui, "Pick a file", true, 24);
  EXPECT_EQ(test::trimRight(rig.text(24)), "Pick a file");
  EXPECT_FALSE(rig.ui.message.popupShown);
}

TEST(Popup, TheTwoLineBoxConfinesConsoleOutputAndStaysUp) {
  UiRig rig("");
  rig.ui.popUpMessages = true;
  rig.ui.message.twoLine = true;
  showPopup(rig.ui, "Save as?", false);  // does not wait: the dialog asks inside it
  EXPECT_EQ(rig.character(1, 22), 218);
  EXPECT_EQ(rig.character(80, 22), 191);
  EXPECT_EQ(rig.character(1, 25), 192);
  EXPECT_EQ(rig.character(80, 25), 217);
  const ConsoleWindow w = rig.display().window;
  EXPECT_EQ((std::array{w.left, w.top, w.right, w.bottom}), (std::array{2, 23, 79, 24}));
  EXPECT_EQ(rig.display().cursorColumn, 10);
  EXPECT_EQ(rig.display().cursorRow, 23);
  // Text written after the question stays on the box's row, inside its frame.
  Page expected = rig.display().memory;
  writeMarked(rig.ui, std::string(100, 'W'));
  EXPECT_EQ(rig.text(23, 10, 79), std::string(70, 'W'));
  std::copy_n(rig.display().memory.begin() + cellOffset(10, 23), 70 * 2, expected.begin() + cellOffset(10, 23));
  EXPECT_EQ(rig.display().memory, expected) << "the frame and the second row are untouched";
  closePopup(rig.ui);  // the dialog closes it itself
  EXPECT_TRUE(rig.ui.message.popupShown);
}

TEST(PressAnyKey, AFreshBoxInAnyModeUntilAKeyOrAButtonRelease) {
  struct Case {
    const char* script;
    bool ends;  // false: still waiting when the script runs out
  };
  const Case cases[] = {
      {"<F1>", true},                  // an extended key is read whole
      {"<Mouse:3,3><Click:L>", true},  // the move closes the box, the release ends the wait
      {"<Mouse:3,3>", false},          // moving alone is not an answer
  };
  for (const Case& c : cases) {
    UiRig rig(c.script);
    rig.fillScreen();
    const Page before = rig.display().memory;
    bool ended = true;
    try {
      pressAnyKey(rig.ui, "Pause");
    } catch (const ProgramExit&) {
      ended = false;
    }
    EXPECT_EQ(ended, c.ends) << c.script;
    // The mode and the box come back however the wait ends, the program's end included.
    EXPECT_FALSE(rig.ui.popUpMessages) << c.script;
    EXPECT_FALSE(rig.ui.message.popupShown) << c.script;
    if (!ended) continue;
    EXPECT_EQ(rig.display().memory, before) << c.script;
    EXPECT_FALSE(rig.ui.keys.keyAvailable()) << c.script;
  }
}

TEST(PressAnyKey, ShowsTheTextWhileWaiting) {
  UiRig rig("");
  EXPECT_THROW(pressAnyKey(rig.ui, "Marker"), ProgramExit);
  const std::string text = "Marker - Press Any Key to Continue";
  const int left = (78 - static_cast<int>(text.size() + 1)) / 2 + 2;
  EXPECT_EQ(rig.text(23, left, left + static_cast<int>(text.size()) - 1), text);
}

}  // namespace
}  // namespace vx

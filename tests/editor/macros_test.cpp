// Keyboard macros through the real editor: learned with Alt-= and a digit, kept in the
// macro file, played with Alt-n in the same or a later run; and the key reader's KeyMap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/editor_rig.h"
#include "tests/temp_dir.h"

namespace vx {
namespace {

using test::EditorRig;

constexpr int kRecordBytes = 256;

struct MacroHome {
  test::TempDir dir;
  EditorRig run(const std::string& script) { return EditorRig::run(script, {.homeDirectory = dir.path.string()}); }
  std::string file() const { return dir.read("VEXILONR.MAC"); }
  // Byte 0 of record n (1-20) of the macro file.
  int recordLength(int n) const {
    return static_cast<std::uint8_t>(file()[static_cast<std::size_t>((n - 1) * kRecordBytes)]);
  }
  std::string recordKeys(int n, int length) const {
    return file().substr(static_cast<std::size_t>((n - 1) * kRecordBytes + 1), static_cast<std::size_t>(length));
  }
};

int countOnPage(const EditorRig& r, std::uint8_t c) {
  int n = 0;
  for (int y = 1; y <= kRows; ++y)
    for (int x = 1; x <= kColumns; ++x) n += r.pageChar(x, y) == c;
  return n;
}

TEST(Macros, LearnedSavedAndPlayedInAFreshEditor) {
  MacroHome home;
  // A, Right, a plain Esc (opening the menus) and Esc again (closing them), B.
  EditorRig learned = home.run("<Alt-=>1A<Right><Esc><Esc>B<Alt-=>");
  EXPECT_EQ(learned.e().keys.learningMacro, 0);
  ASSERT_EQ(home.file().size(), 20u * kRecordBytes);
  EXPECT_EQ(home.recordLength(1), 8);
  EXPECT_EQ(home.recordLength(11), 0);
  EXPECT_EQ(home.recordKeys(1, 8), std::string("A\x1b\x4d\x1b\x01\x1b\x01" "B", 8));

  EditorRig played = home.run("<Alt-1>");
  EXPECT_EQ(played.pageChar(1, 1), 'A');
  EXPECT_EQ(played.pageChar(3, 1), 'B');
  EXPECT_EQ(played.e().area.cursorColumn, 4);
  EXPECT_EQ(played.screenText(3).find("Load"), std::string::npos);  // the menu closed again
}

TEST(Macros, LongMacrosSpanTwoRecordsAndStopAt510Bytes) {
  struct Case { int typed, first, second; };
  for (const Case c : {Case{300, 255, 45}, Case{520, 255, 255}}) {
    MacroHome home;
    home.run("<Alt-=>0" + std::string(static_cast<std::size_t>(c.typed), 'x') + "<Alt-=>");
    EXPECT_EQ(home.recordLength(10), c.first) << c.typed;   // macro 10 plays with Alt-0
    EXPECT_EQ(home.recordLength(20), c.second) << c.typed;
    EXPECT_EQ(countOnPage(home.run("<Alt-0>"), 'x'), std::min(c.typed, 510)) << c.typed;
  }
}

// The macro holds the menu's keys and the keys of the choice after them; played back,
// the menu chooses again but only the macro's copy of the command runs.
TEST(Macros, MacroThatOpensAMenuRunsTheChoiceOnce) {
  MacroHome home;
  EditorRig learned = home.run("<Alt-=>2<Esc><Alt-T>D<Alt-=>");
  EXPECT_TRUE(learned.e().draw.drawMode);
  EXPECT_EQ(home.recordKeys(2, home.recordLength(2)), std::string("\x1b\x01\x1b\x14" "D\x1b\x32", 7));
  EditorRig played = home.run("<Alt-2>");
  EXPECT_TRUE(played.e().draw.drawMode);
  EXPECT_EQ(played.screenText(3).find("Draw Mode"), std::string::npos);
}

// Alt-H in a macro opens help during playback, and help reads its keys from the macro.
TEST(Macros, HelpInsideAMacroReadsTheMacro) {
  MacroHome home;
  home.run("<Alt-=>4<Alt-H><Esc>q<Alt-=>");
  EXPECT_EQ(home.recordKeys(4, home.recordLength(4)), std::string("\x1b\x23\x1b\x01q", 5));
  EditorRig played = home.run("<Alt-4>");
  EXPECT_EQ(played.pageChar(1, 1), 'q');
  EXPECT_EQ(played.screenText(1), EditorRig::run("q").screenText(1));  // help has gone
}

TEST(Macros, OwnAltKeyEndsLearningAndBeepsAnotherPlays) {
  MacroHome home;
  // Alt-2 while learning macro 2: kept at its end, refused now with the double beep.
  EditorRig own = home.run("<Alt-=>1a<Alt-=><Alt-=>2b<Alt-2>");
  EXPECT_EQ(home.recordKeys(2, home.recordLength(2)), std::string("b\x1b\x79", 3));
  EXPECT_EQ(countOnPage(own, 'b'), 1);
  EXPECT_NE(own.trace->str().find("tone 200"), std::string::npos);
  // Alt-1 while learning macro 3: learned, learning ends, macro 1 plays at once.
  EditorRig other = home.run("<Alt-=>3c<Alt-1>");
  EXPECT_EQ(other.e().keys.learningMacro, 0);
  EXPECT_EQ(home.recordKeys(3, home.recordLength(3)), std::string("c\x1b\x78", 3));
  EXPECT_EQ(other.pageChar(1, 1), 'c');
  EXPECT_EQ(other.pageChar(2, 1), 'a');
}

TEST(Macros, EscTypedDuringPlaybackStopsIt) {
  MacroHome home;
  // Macro 3 types x, beeps at a key without a command (so that time passes on the
  // virtual clock and the typed keys arrive) and starts itself again: it runs until Esc.
  home.run("<Alt-=>3x<F11><Alt-3>");
  EditorRig r = home.run("<Alt-3><Wait:200>yz<Esc>");
  EXPECT_GT(countOnPage(r, 'x'), 0);
  EXPECT_EQ(countOnPage(r, 'y') + countOnPage(r, 'z'), 0);
  EXPECT_EQ(r.e().keys.playingMacro, 0);
}

// Macro files keep their bytes: each key the learner stores as it always has, and a
// stored macro plays the keys that typing them would give, to the same screen. A 27
// that ends a macro, or that stands before 0, is a plain Esc.
TEST(Macros, StoredBytesPlayTheKeysTheyWereLearnedFrom) {
  struct Case {
    std::string typed;
    std::string stored;
    bool learnedSo;  // the learner writes these bytes for the typed keys
  };
  const Case cases[] = {
      {"a<Right>b<Shift-Tab>", std::string("a\x1b\x4d" "b\x1b\x0f", 6), true},
      {"<Ctrl-Up><Ctrl-Up><Ctrl-Down>", std::string("\x1b\xa0\x1b\xa0\x1b\xa4", 6), true},
      {"y<Esc>", std::string("y\x1b\x01", 3), true},
      {"x<Esc>", std::string("x\x1b", 2), false},
      {"<Esc><Esc>q", std::string("\x1b\x00\x1b\x01q", 5), false},
  };
  for (const Case& c : cases) {
    MacroHome home;
    if (c.learnedSo) {
      home.run("<Alt-=>5" + c.typed + "<Alt-=>");
      EXPECT_EQ(home.recordKeys(5, home.recordLength(5)), c.stored) << c.typed;
    }
    std::string file(20 * kRecordBytes, '\0');
    file[4 * kRecordBytes] = static_cast<char>(c.stored.size());
    file.replace(4 * kRecordBytes + 1, c.stored.size(), c.stored);
    home.dir.write("VEXILONR.MAC", file);
    const EditorRig played = home.run("<Alt-5>");
    const EditorRig typed = EditorRig::run(c.typed);
    EXPECT_TRUE(played.page() == typed.page()) << c.typed;
    for (int row = 1; row <= kRows; ++row) EXPECT_EQ(played.screenText(row), typed.screenText(row)) << c.typed << " row " << row;
  }
}

// A macro that starts learning another and then plays 27 and 0 (a plain Esc) must not
// keep the keys typed after it out of the macro being learned.
TEST(Macros, KeysTypedAfterAPlayedEscAreLearned) {
  MacroHome home;
  std::string file(20 * kRecordBytes, '\0');
  const std::string macro6("\x1b\x83" "5" "\x1b\x00" "\x1b\x01", 7);  // Alt-= 5, Esc, Esc
  file[5 * kRecordBytes] = static_cast<char>(macro6.size());
  file.replace(5 * kRecordBytes + 1, macro6.size(), macro6);
  home.dir.write("VEXILONR.MAC", file);
  home.run("<Alt-6><Wait:200>ab<Alt-=>");
  EXPECT_EQ(home.recordKeys(5, home.recordLength(5)), "ab");
}

// A KeyMap entry of several keys waits for the rest of its input; keys that turn out
// not to match come through unchanged.
TEST(KeyReader, KeyMapTranslatesBursts) {
  const auto mapAbToZ = [](Editor& e) { e.keys.keyMap.insert(e.keys.keyMap.begin(), {"ab", "Z"}); };
  EditorRig r = EditorRig::run("abacb", {.prepare = mapAbToZ});
  EXPECT_EQ(r.screenText(1, 1, 4), "Zacb");
}

}  // namespace
}  // namespace vx

// Undo (Ctrl-Z) and redo (Ctrl-Y) through the real editor: what one step is, what an
// undo puts back (pages, recording, cursor, page, saved state), and a seeded random
// walk of editing commands, undos and redos in Normal and Animator mode.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "picture/animation_buffer.h"
#include "animation/playback.h"
#include "core/headless/key_script.h"
#include "editor/animator/usage_display.h"
#include "tests/editor_rig.h"
#include "tests/temp_dir.h"

namespace vx {
namespace {

using test::EditorRig;
using test::RigSetup;

constexpr char kUndo[] = "<#26>";
constexpr char kRedo[] = "<#25>";

std::string repeat(const std::string& keys, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys;
  return out;
}

std::string to(int column, int row) {
  return "<Ctrl-PgUp>" + repeat("<Down>", row - 1) + repeat("<Right>", column - 1);
}

// The pages and the recording (records 1..used in order, and the limit).
struct State {
  std::vector<Page> pages;
  std::vector<AnimationRecord> records;
  int limit = 0;
  bool operator==(const State&) const = default;
};

State stateOf(Editor& e) {
  State s{e.pages.pages, {}, static_cast<int>(e.animation.limit)};
  closeGap(e.animation);
  for (int n = 1; n <= static_cast<int>(e.animation.used); ++n) s.records.push_back(e.animation.record(n));
  openGap(e.animation);
  return s;
}

// The editor between commands: each call runs its keys to the end and returns.
struct Stepped {
  EditorRig rig;
  explicit Stepped(bool animator = false, RigSetup setup = {}) : rig("", std::move(setup)) {
    rig.e().animation.animationMode = animator;
    rig.runLoop();
  }
  Editor& e() { return rig.e(); }
  void run(const std::string& keys) { rig.type(keys); }
  // Rows 1..rows of the current page as text, trailing blanks dropped, joined by "|".
  std::string text(int rows = 2) {
    std::string out;
    for (int row = 1; row <= rows; ++row) {
      std::string line;
      for (int x = 1; x <= kColumns; ++x) line += static_cast<char>(rig.pageChar(x, row));
      line.erase(line.find_last_not_of(' ') + 1);
      out += (row > 1 ? "|" : "") + line;
    }
    return out;
  }
};

// Replaying records 1..limit onto blank pages gives the pages.
void expectReplayGivesPages(Editor& e, const std::string& context) {
  PageStore replayed = e.pages;
  Page target{};
  const ReplayView view{target, editableBytes(e.area)};
  clearForReplay(replayed, e.colours, view);
  const auto noCommands = [](std::uint16_t, std::uint16_t) {};
  playRecords(e.platform, e.animation, static_cast<int>(e.animation.limit), replayed, view, noCommands);
  for (int n = 1; n <= e.pages.pageCount; ++n)
    ASSERT_EQ(pageImage(replayed, n), pageImage(e.pages, n)) << context << "\npage " << n;
}

// What one step is: the page's first two rows after the keys, then after each undo in
// turn, back to the blank page; the last undo finds nothing and beeps. Redoing them all
// gives the first picture again.
TEST(Undo, StepBoundaries) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<std::string> pictures;  // after the keys, then after each undo
  };
  const Case cases[] = {
      {"a run of typing on one row is one step", "abc d", {"abc d|", "|"}},
      {"a cursor move ends the run", "abc<Left>x", {"abx|", "abc|", "|"}},
      {"Enter ends it", "ab<Enter>cd", {"ab|cd", "ab|", "|"}},
      {"so does the wrap at column 80", to(79, 1) + "abc", {repeat(" ", 78) + "ab|c", repeat(" ", 78) + "ab|", "|"}},
      {"each Delete and Backspace is one", "abcd<BS><Home><Del>", {"bc|", "abc|", "abcd|", "|"}},
      {"F-keys type into the run, even code 25", "<Alt-F8>a<F2><F1>", {"a\x19\x18|", "|"}},
      {"each movement in draw mode", "<Alt-M><Right><Right><Alt-M>", {" \xc4\xc4|", " \xc4|", "|"}},
      {"a block copy with its stamps", "ab<Home><Alt-B> <Right> C<Down>S<Down><Enter>", {"ab|ab", "ab|", "|"}},
      {"a paint, over the text too", "a<Alt-P>C+", {repeat("+", 80) + "|" + repeat("+", 80), "a|", "|"}},
      {"a global move", "ab<Alt-G>M<Right><Enter>", {" ab|", "ab|", "|"}},
      {"a text operation", "ab<Alt-G>TR", {repeat(" ", 78) + "ab|", "ab|", "|"}},
      {"an inserted line", "ab<Alt-I>", {"|ab", "ab|", "|"}},
      {"Restore Current Line", "ab<Alt-R>", {"|", "ab|", "|"}},
      {"a clear, after the offer to save", "ab<Alt-C>YN", {"|", "ab|", "|"}},
      {"keys that change nothing are none", "a<Right><Alt-E>1<Ins><Ins>b", {"a b|", "a|", "|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stepped s;
    s.run(c.keys);
    EXPECT_EQ(s.text(), c.pictures.front());
    for (std::size_t undo = 1; undo < c.pictures.size(); ++undo) {
      s.run(kUndo);
      EXPECT_EQ(s.text(), c.pictures[undo]) << "after undo " << undo;
    }
    const int beeps = s.rig.beeps();
    s.run(kUndo);
    EXPECT_EQ(s.rig.beeps(), beeps + 1) << "nothing left to undo";
    s.run(repeat(kRedo, static_cast<int>(c.pictures.size()) - 1));
    EXPECT_EQ(s.text(), c.pictures.front()) << "after redoing everything";
  }
}

TEST(Undo, PutsBackTheCursorAndThePageAndShowsThem) {
  Stepped s;
  s.run("<Alt-E>2" + to(5, 3) + "xy<Alt-E>1<Ctrl-PgDn>");
  s.run(kUndo);
  EXPECT_EQ(s.e().pages.currentPage, 2);
  EXPECT_EQ((std::array{s.e().area.cursorColumn, s.e().area.cursorRow}), (std::array{5, 3}));
  EXPECT_EQ(s.rig.screenText(3, 5, 2), "  ");
  EXPECT_EQ(s.rig.screenText(25, 26, 6), "Page:2");
  s.run(kRedo);
  EXPECT_EQ((std::array{s.e().area.cursorColumn, s.e().area.cursorRow}), (std::array{7, 3}));
  EXPECT_EQ(s.rig.screenText(3, 5, 2), "xy");
}

TEST(Undo, ANewEditDropsTheRedoSteps) {
  Stepped s;
  s.run("ab<Home>c");
  s.run(kUndo);
  s.run("<End>z");
  const int beeps = s.rig.beeps();
  s.run(kRedo);
  EXPECT_EQ(s.rig.beeps(), beeps + 1);
  EXPECT_EQ(s.text(1), "ab" + repeat(" ", 77) + "z");
}

// Back to what was saved is saved again: the clear's offer to save follows it.
TEST(Undo, TheSavedStateComesBackWithThePicture) {
  test::TempDir dir;
  Stepped s(false, RigSetup{.homeDirectory = dir.path.string(), .workDirectory = dir.path.string()});
  s.run("ab<Alt-S>VPIC<Enter>");
  ASSERT_TRUE(s.e().pages.pageSaved[0]);
  s.run("c");
  EXPECT_FALSE(s.e().pages.pageSaved[0]);
  s.run(kUndo);
  EXPECT_TRUE(s.e().pages.pageSaved[0]) << "back to the saved picture";
  s.run(kRedo);
  EXPECT_FALSE(s.e().pages.pageSaved[0]);
  s.run(repeat(kUndo, 2));
  EXPECT_FALSE(s.e().pages.pageSaved[0]) << "before the saved picture";
  // A clear marks the blank page saved; undone, the work it took is unsaved again and
  // the next clear offers to save it first.
  s.run(kRedo + std::string("d<Alt-C>YN"));
  ASSERT_EQ(s.text(1), "");
  ASSERT_TRUE(s.e().pages.pageSaved[0]);
  s.run(kUndo);
  EXPECT_EQ(s.text(1), "abd");
  EXPECT_FALSE(s.e().pages.pageSaved[0]);
  s.run("<Alt-C>Y");
  EXPECT_NE(s.rig.screenText(24).find("Save the Current Screen"), std::string::npos) << s.rig.screenText(24);
}

TEST(Undo, EnteringOrLeavingAnimatorModeStartsANewHistory) {
  Stepped s;
  s.run("ab<Alt-J>T");
  ASSERT_TRUE(s.e().animation.animationMode);
  s.run("c");
  s.run(repeat(kUndo, 2));
  EXPECT_EQ(s.text(1), "ab") << "the steps of Normal mode are gone";
  s.run("<Alt-J>NY");
  ASSERT_FALSE(s.e().animation.animationMode);
  const int beeps = s.rig.beeps();
  s.run(kUndo);
  EXPECT_EQ(s.rig.beeps(), beeps + 1);
}

TEST(Undo, TheOldestStepsGoWhenTheHistoryIsFull) {
  Stepped s(false, RigSetup{.prepare = [](Editor& e) { e.history.byteLimit = 1; }});
  s.run("a<Right>b<Right>c");
  s.run(repeat(kUndo, 3));
  EXPECT_EQ(s.text(1), "a b") << "only the newest step is kept";
}

// Animator mode: with cursor movements stored, an undo also takes the positions
// recorded after the step, and the counters show the recording as it is.
TEST(Undo, AnimatorModeKeepsTheRecordingAndTheCounters) {
  Stepped s(true);
  s.run("<Alt-J>M");
  ASSERT_TRUE(s.e().animation.storeMovements);
  s.run("ab<Down><Down>c");
  const State typed = stateOf(s.e());
  s.run("<Right><Right><Alt-P>B*");
  s.run(kUndo);
  // The positions recorded on the way to the paint went with it; the one record after
  // the typing is where the cursor now rests, back where the paint began.
  State expected = typed;
  expected.records.push_back({cellWhere(6, 3, 1), 0});
  ++expected.limit;
  EXPECT_TRUE(stateOf(s.e()) == expected);
  expectReplayGivesPages(s.e(), "after undoing the paint");
  s.run(kUndo);
  EXPECT_EQ(s.text(3), "ab||");
  expectReplayGivesPages(s.e(), "after undoing the typing");
  const std::string shown = s.rig.screenText(24);
  EXPECT_NE(shown.find(usageText(s.e().animation)), std::string::npos) << shown;
  s.run(kRedo);
  EXPECT_EQ(s.text(3), "ab||  c");
  expectReplayGivesPages(s.e(), "after the redos");
}

// Random editing commands, each followed by a look at the pages and the recording:
// an undo gives the state before the last step, a redo the state after it, and in
// Animator mode replaying the recording gives the pages throughout.
void randomWalk(bool animator, unsigned seed) {
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto somewhere = [&] { return to(1 + pick(12), 1 + pick(8)); };
  const auto block = [&] {
    return somewhere() + "<Alt-B> " + repeat("<Right>", pick(4)) + repeat("<Down>", pick(3)) + " ";
  };
  const auto arrow = [&] { return std::string(std::array{"<Left>", "<Right>", "<Up>", "<Down>"}[pick(4)]); };
  const char* typed[] = {"a", "b", "#", " ", "<F2>", "<F3>"};

  Stepped s(animator);
  s.run("<Alt-F8>");
  std::vector<State> past, future;
  std::string walk;  // every command so far, for the failure message
  bool drawing = false;
  for (int command = 0; command < 120; ++command) {
    std::string keys;
    enum { Edit, Undo, Redo } kind = Edit;
    const int choice = pick(drawing ? 6 : 24);
    if (drawing) {
      if (choice < 4) keys = arrow();
      else if (choice == 4) kind = Undo;
      else keys = "<Alt-M>", drawing = false;
    } else {
      switch (choice) {
        case 0: case 1: case 2: keys = kUndo, kind = Undo; break;
        case 3: case 4: keys = kRedo, kind = Redo; break;
        case 5: case 6:
          keys = somewhere();
          for (int n = 1 + pick(4); n > 0; --n) keys += typed[pick(static_cast<int>(std::size(typed)))];
          break;
        case 7: keys = somewhere() + (pick(2) ? "<Del>" : "<BS>"); break;
        case 8: keys = somewhere() + "<Alt-M>", drawing = true; break;
        case 9: keys = block() + "C" + arrow() + "S" + arrow() + "<Enter>"; break;
        case 10: keys = block() + "M" + arrow() + "<Enter>"; break;
        case 11: keys = block() + (pick(2) ? "FB%" : "FA"); break;
        case 12: keys = block() + (pick(2) ? "TB" : "TR"); break;
        case 13: keys = block() + (pick(2) ? "D" : "E"); break;
        case 14: keys = somewhere() + (pick(2) ? "<Alt-P>B*" : "<Alt-P>C+"); break;
        case 15: keys = "<Alt-G>M" + arrow() + arrow() + "<Enter>"; break;
        case 16: keys = pick(2) ? "<Alt-G>FC%" : "<Alt-G>TC"; break;
        case 17: keys = pick(2) ? "<Alt-G>C2" : "<Alt-G>C1"; break;
        case 18: keys = somewhere() + (pick(2) ? "<Alt-I>" : "<Alt-Y>"); break;
        case 19: keys = pick(2) ? "<Alt-E>2" : "<Alt-E>1"; break;
        case 20: keys = "<Alt-R>"; break;
        default: keys = somewhere() + typed[pick(static_cast<int>(std::size(typed)))]; break;
      }
    }
    if (kind == Undo) keys = kUndo;
    const State before = stateOf(s.e());
    s.run(keys);
    const State after = stateOf(s.e());
    walk += keys + "\n";
    const std::string context = "seed " + std::to_string(seed) + ", command " + std::to_string(command) + ":\n" + walk;
    if (kind == Edit) {
      if (after != before) {
        past.push_back(before);
        future.clear();
      }
    } else {
      std::vector<State>& from = kind == Undo ? past : future;
      std::vector<State>& onto = kind == Undo ? future : past;
      if (from.empty()) {
        ASSERT_TRUE(after == before) << context << " had nothing to go back or forward to";
      } else {
        ASSERT_TRUE(after == from.back()) << context;
        from.pop_back();
        onto.push_back(before);
      }
    }
    if (animator) expectReplayGivesPages(s.e(), context);
  }
}

TEST(Undo, RandomEditsUndosAndRedosInNormalMode) {
  for (unsigned seed : {1u, 2u, 3u}) randomWalk(false, 20261216 + seed);
}

TEST(Undo, RandomEditsUndosAndRedosInAnimatorMode) {
  for (unsigned seed : {1u, 2u, 3u}) randomWalk(true, 20261216 + seed);
}

}  // namespace
}  // namespace vx

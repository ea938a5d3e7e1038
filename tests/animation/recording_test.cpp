// Recording in Animator mode on the real editor: every edit keeps the records in step
// with the pages, the counters beside the message line, Alt-Z and the recording's
// round trip through a Vexilon file.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "picture/animation_buffer.h"
#include "editor/animator/editor_playback.h"
#include "editor/animator/entry_scan.h"
#include "editor/animator/undo_point.h"
#include "editor/load_save.h"
#include "tests/animation/animation_file.h"
#include "tests/editor_rig.h"
#include "tests/temp_dir.h"

namespace vx {
namespace {

using test::EditorRig;
using test::RigSetup;
using test::TempDir;
using test::animationFile;

constexpr ScanRect kWholeScreen{1, 1, kColumns, kRows};

int doubleBeepsIn(const std::string& trace) {
  int n = 0;
  for (std::size_t at = trace.find("tone 200 "); at != std::string::npos; at = trace.find("tone 200 ", at + 1)) ++n;
  return n;
}

RigSetup inDirectory(const TempDir& dir, std::vector<std::string> arguments = {}) {
  RigSetup setup;
  setup.homeDirectory = dir.path.string();
  setup.workDirectory = dir.path.string();
  setup.arguments = std::move(arguments);
  return setup;
}

// An editor that enters Animator mode as the Animator options do (the entry scan of the
// present picture, answered with T by the script), then runs the rest of the script.
struct Animator {
  EditorRig rig;
  Animator(const std::string& keys, bool storeMovements, RigSetup setup = {},
           const std::function<void(Editor&)>& beforeLoop = {})
      : rig("T" + keys, std::move(setup)) {
    Editor& e = rig.e();
    entryScan(e, kWholeScreen);
    e.animation.animationMode = true;
    e.animation.storeMovements = storeMovements;
    takeUndoPoint(e);
    e.ui.statusDirty = true;
    if (beforeLoop) beforeLoop(e);
    rig.runLoop();
  }
  Editor& e() { return rig.e(); }
  std::vector<AnimationRecord> records() const {
    const AnimationBuffer& b = rig.editor->animation;
    return {b.records.begin(), b.records.begin() + b.limit};
  }
};

// A space on black is blank whatever its invisible foreground: a replay draws blanks
// in the pen's colour, an erase in the colour of its day.
bool sameCell(Cell a, Cell b) {
  auto blank = [](Cell c) { return cellCharacter(c) == ' ' && (cellAttribute(c) & 0x70) == 0; };
  return a == b || (blank(a) && blank(b));
}

std::string firstDifference(const PageStore& want, const PageStore& got, bool exact) {
  for (int page = 1; page <= want.pageCount; ++page)
    for (int row = 1; row <= kRows; ++row)
      for (int column = 1; column <= kColumns; ++column) {
        const Cell a = cellAt(pageImage(want, page), column, row), b = cellAt(pageImage(got, page), column, row);
        if (exact ? a != b : !sameCell(a, b))
          return "page " + std::to_string(page) + " (" + std::to_string(column) + "," + std::to_string(row) +
                 "): " + std::to_string(a) + " vs " + std::to_string(b);
      }
  return "";
}

// Where replaying the records onto blank pages gives something else than the pages; the
// replayed pages stay.
std::string replayDifference(Editor& e) {
  const PageStore present = e.pages;
  e.animation.replaySpeed = 0;
  silentReplay(e, e.animation.limit, true);
  return firstDifference(present, e.pages, false);
}

// Random editing keys, the line, clear and change-character commands among them. The
// cursor's column is followed only to steer the picture away from the right edge, which
// the right-edge runs below work on.
std::string randomEditing(std::mt19937& random, int keys) {
  constexpr int kRightmost = 60;
  int column = 1, inserted = 0;
  bool insert = false;
  std::string script;
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto type = [&](const std::string& key) {
    if (insert && ++inserted > 12) return;  // each typed in insert mode pushes the row right
    script += key;
    ++column;
  };
  for (int i = 0; i < keys; ++i) {
    if (column >= kRightmost) {
      script += "<Home>";
      column = 1;
      continue;
    }
    switch (pick(24)) {
      case 0: case 1: case 2: case 3: type(std::string(1, static_cast<char>('a' + pick(26)))); break;
      case 4: type("<F" + std::to_string(1 + pick(10)) + ">"); break;
      case 5: script += "<Left>"; column = std::max(1, column - 1); break;
      case 6: case 7: script += "<Right>"; ++column; break;
      case 8: script += pick(2) ? "<Up>" : "<Down>"; break;
      case 9: script += "<Alt-M>"; break;
      case 10: {
        const int x = 1 + pick(kRightmost - 1), y = 1 + pick(kNormalEditRows);
        script += "<Mouse:" + std::to_string(x) + "," + std::to_string(y) + ">";
        column = x;
        break;
      }
      case 11: script += "<Alt-Z>"; break;
      case 12: script += std::vector<std::string>{"<Ctrl-Left>", "<Ctrl-Right>", "<Ctrl-Up>", "<Ctrl-Down>"}[pick(4)]; break;
      case 13: script += "<Enter>"; column = 1; break;
      case 14: script += "<BS>"; column = std::max(1, column - 1); break;
      case 15: script += "<Del>"; break;
      case 16: script += "<Alt-R>"; break;
      case 17: script += "<Ins>"; insert = !insert; break;
      case 18: script += "<Alt-F" + std::to_string(1 + pick(5)) + ">"; break;
      case 19: script += "<Alt-I>"; break;
      case 20: script += "<Alt-Y>"; break;
      // Clear Page, seldom enough to leave a picture to check: one page or all, not saved
      // first. An N the offer to save does not take (the page was saved) is typed.
      case 21:
        if (pick(8) == 0) script += pick(4) ? "<Alt-C>YN" : "<Alt-C>AYN";
        break;
      // Change Character, mostly on a cell just typed; where nothing was recorded the x
      // is typed instead.
      case 22:
        if (!insert) script += pick(4) ? "<Left><Alt-W>x" : "<Alt-W>x";
        break;
      default: script += "<Home>"; column = 1; break;
    }
  }
  return script;
}

TEST(Recording, ReplayingTheRecordsGivesThePagesAndSoDoesTheSavedFile) {
  for (unsigned seed = 1; seed <= 16; ++seed) {
    std::mt19937 random(seed);
    const std::string keys = randomEditing(random, 250);
    const bool movements = seed % 2 == 0;
    TempDir dir;
    Animator a(keys + "<Alt-S>VSEQ<Enter>", movements, inDirectory(dir));
    Editor& e = a.e();
    ASSERT_EQ(a.rig.message(), "SEQ.VX saved") << "seed " << seed;
    EXPECT_EQ(replayDifference(e), "") << "seed " << seed << ": " << keys;

    EditorRig loaded = EditorRig::run("<Alt-L>SEQ.VX<Enter>", inDirectory(dir));
    ASSERT_TRUE(loaded.e().animation.animationMode) << loaded.message();
    EXPECT_EQ(firstDifference(e.pages, loaded.e().pages, true), "") << "seed " << seed;
  }
}

// Keys against the right edge of the top rows: typing in and out of insert mode,
// Delete, Backspace and the text operations of the whole page.
std::string randomRightEdgeEditing(std::mt19937& random, int keys) {
  const std::vector<std::string> others = {"<Ins>", "<Del>", "<BS>", "<End>", "<Left>", "<Right>", "<Up>",
                                           "<Down>", "<Home>", "<End><Left><Left>", "<Alt-G>TR", "<Alt-G>TL",
                                           "<Alt-G>TC"};
  std::string script;
  int row = 1;
  for (int i = 0; i < keys; ++i) {
    const int k = static_cast<int>(random() % (others.size() + 4));
    if (k < 4) {
      script += static_cast<char>('a' + random() % 26);
      continue;
    }
    const std::string& key = others[static_cast<std::size_t>(k - 4)];
    // The rows stay few, so that the edits meet each other's cells.
    if (key == "<Down>" && ++row > 3) row = 3;
    else if (key == "<Up>") row = std::max(1, row - 1);
    if (key != "<Down>" || row < 3) script += key;
  }
  return script;
}

// Insert mode pushes the cell of column 80 off its row, and its records go with it: a
// replay, or a Delete or Backspace that pulls the row back, brings no ghost of it.
TEST(Recording, TheCellPushedOffByInsertModeLeavesNoRecord) {
  struct Case {
    const char* keys;
    char column79;  // what the Delete pulls there
  };
  const Case cases[] = {
      {"<End>1<Up><Ins>1<Del>", ' '},
      {"<End>Z<Up><Ins>ab<Home><BS><Del>", ' '},
      // The right-aligned words end at column 80 before the insert pushes y off.
      {"xy<Alt-G>TR<Home><Ins>q<Del>", 'x'},
  };
  for (const Case& c : cases) {
    Animator a(c.keys, false);
    EXPECT_EQ(a.rig.pageChar(79, 1), c.column79) << c.keys;
    EXPECT_EQ(a.rig.pageChar(80, 1), ' ') << c.keys;
    EXPECT_EQ(replayDifference(a.e()), "") << c.keys;
  }
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    const std::string keys = randomRightEdgeEditing(random, 120);
    Animator a(keys, seed % 2 == 0);
    EXPECT_EQ(replayDifference(a.e()), "") << "seed " << seed << ": " << keys;
  }
}

TEST(Recording, CursorPositionsAndTypedCells) {
  // Four moves right, then X: the movement record of column 5 became the X, and the
  // cursor resting after it leaves one more.
  Animator a("<Right><Right><Right><Right>X", true);
  std::vector<AnimationRecord> expect;
  for (int x = 1; x <= 4; ++x) expect.push_back({cellWhere(x, 1, 1), 0});
  expect.push_back({cellWhere(5, 1, 1), makeCell('X', 0x0F)});
  expect.push_back({cellWhere(6, 1, 1), 0});
  EXPECT_EQ(a.records(), expect);

  // Without stored movements only the cells; the loaded recording goes on recording.
  TempDir dir;
  Animator typed("AB<Alt-S>VSEQ<Enter>", false, inDirectory(dir));
  EXPECT_EQ(typed.e().animation.limit, 2);
  EditorRig loaded = EditorRig::run("<Alt-L>SEQ.VX<Enter><Home><Down>C", inDirectory(dir));
  const AnimationBuffer& b = loaded.e().animation;
  ASSERT_EQ(b.limit, 3);
  EXPECT_EQ(b.record(3), (AnimationRecord{cellWhere(1, 2, 1), makeCell('C', 0x0F)}));
}

// The editor asks before an ANSI load whether the file goes after the recording; the
// answer decides whether the typed cells stay in front of the file's.
TEST(Recording, AnAnsiLoadGoesAfterTheRecordingOnlyWhenTheAnswerIsYes) {
  TempDir dir;
  dir.write("PIC.ANS", "CD");
  const AnimationRecord a{cellWhere(1, 1, 1), makeCell('A', 0x0F)}, b{cellWhere(2, 1, 1), makeCell('B', 0x0F)};
  const AnimationRecord c{cellWhere(1, 1, 1), makeCell('C', 0x0F)}, d{cellWhere(2, 1, 1), makeCell('D', 0x0F)};
  // The first Y lets the unsaved screen go.
  Animator yes("AB<Alt-L>YPIC.ANS<Enter>Y", false, inDirectory(dir));
  EXPECT_EQ(yes.records(), (std::vector{a, b, c, d}));
  Animator no("AB<Alt-L>YPIC.ANS<Enter>N", false, inDirectory(dir));
  EXPECT_EQ(no.records(), (std::vector{c, d}));
}

TEST(Recording, FullBufferRefusesTypingAndTheLimitTakesNewRecords) {
  // A recording as large as memory allows: a small one, filled.
  Animator full("X", false, {}, [](Editor& e) {
    AnimationBuffer& buffer = e.animation;
    buffer.capacity = 64;
    ensureRoom(buffer, buffer.capacity);
    buffer.used = buffer.limit = buffer.capacity;
  });
  EXPECT_EQ(doubleBeepsIn(full.rig.trace->str()), 1);
  EXPECT_EQ(full.rig.pageChar(1, 1), ' ');
  EXPECT_EQ(full.e().area.cursorColumn, 1);

  // Three records, the limit after the first: a cursor position goes in at the limit
  // and the two after it stay where they are, in order.
  const AnimationRecord a{cellWhere(1, 1, 1), makeCell('a', 7)}, b{cellWhere(2, 1, 1), makeCell('b', 7)},
      c{cellWhere(3, 1, 1), makeCell('c', 7)};
  int end = 0;  // the array's last place: the tail lies at its end
  Animator cut("<Down>", true, {}, [&](Editor& e) {
    AnimationBuffer& buffer = e.animation;
    buffer.used = buffer.limit = 0;
    ensureRoom(buffer, 16);
    end = static_cast<int>(buffer.records.size());
    buffer.record(1) = a;
    buffer.record(end - 1) = b;
    buffer.record(end) = c;
    buffer.used = 3;
    buffer.limit = 1;
  });
  const AnimationBuffer& buffer = cut.e().animation;
  EXPECT_EQ(buffer.limit, 3);  // (1,1) before Down, (1,2) after it
  EXPECT_EQ(buffer.used, 5);
  EXPECT_EQ(buffer.record(2), (AnimationRecord{cellWhere(1, 1, 1), 0}));
  EXPECT_EQ(buffer.record(3), (AnimationRecord{cellWhere(1, 2, 1), 0}));
  EXPECT_EQ(buffer.record(end - 1), b);
  EXPECT_EQ(buffer.record(end), c);
  EXPECT_EQ(cut.rig.screenText(24, 51, 30), "Used:00005 (00003)  Free: 536M");
}

TEST(Recording, AltZUndoesTheLatestChangeOfTheCursorCell) {
  Animator a("ABC<Left><Alt-Z><Left><Alt-Z><Alt-Z>", false);
  EXPECT_EQ(a.rig.pageChar(1, 1), 'A');
  EXPECT_EQ(a.rig.pageChar(2, 1), ' ');
  EXPECT_EQ(a.rig.pageChar(3, 1), ' ');
  EXPECT_EQ(a.e().animation.limit, 1);
  EXPECT_EQ(a.rig.beeps(), 1);  // the second Alt-Z on column 2 found nothing left

  EditorRig normal = EditorRig::run("A<Alt-Z>");
  EXPECT_EQ(normal.message(), "Function not available in Normal mode.");
  EXPECT_EQ(doubleBeepsIn(normal.trace->str()), 1);
  EXPECT_EQ(normal.pageChar(1, 1), 'A');
}

TEST(Recording, CountersBesideTheMessageLine) {
  Animator empty("", false);
  EXPECT_EQ(empty.rig.screenText(24, 51, 30), "        Used:00000  Free: 536M");

  // A message of up to 50 characters keeps them; a longer one covers them until the
  // next key clears it.
  const std::string shortMessage(50, 's'), longMessage(51, 'l');
  Animator beside("", false, {}, [&](Editor& e) { e.ui.message.pendingMessage = shortMessage; });
  EXPECT_EQ(beside.rig.screenText(24), shortMessage + "        Used:00000  Free: 536M");
  Animator covered("", false, {}, [&](Editor& e) { e.ui.message.pendingMessage = longMessage; });
  EXPECT_EQ(covered.rig.screenText(24, 1, 51), longMessage);
  EXPECT_EQ(covered.rig.screenText(24, 52, 5), "     ");
  Animator cleared("<Right>", false, {}, [&](Editor& e) { e.ui.message.pendingMessage = longMessage; });
  EXPECT_EQ(cleared.rig.screenText(24), std::string(50, ' ') + "        Used:00000  Free: 536M");

  // The mouse path shows them at once: one record per cell stepped over.
  Animator mouse("<Mouse:4,2>", true);
  EXPECT_EQ(mouse.e().animation.limit, 5);  // (1,1) then (2,1) (3,1) (4,1) (4,2)
  EXPECT_EQ(mouse.rig.screenText(24, 51, 30), "        Used:00005  Free: 536M");
}

TEST(Recording, LoadedRecordingThatDoesNotFitLoadsWithANote) {
  // 30000 bytes of memory give 3 pages and room for 700 records.
  struct Case {
    const char* name;
    std::vector<AnimationRecord> records;
    int limit;
  };
  std::vector<AnimationRecord> many(800, AnimationRecord{cellWhere(1, 1, 1), makeCell('m', 7)});
  const Case cases[] = {
      {"PAGES", {{cellWhere(1, 1, 1), makeCell('a', 7)}, {cellWhere(2, 1, 5), makeCell('e', 7)}}, 1},
      {"MANY", many, 700},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write(std::string(c.name) + ".VX", animationFile(c.records, kMaxPages));
    RigSetup setup = inDirectory(dir);
    setup.options.freeMemory = 30000;
    EditorRig rig = EditorRig::run("<Alt-L>" + std::string(c.name) + ".VX<Enter>", setup);
    EXPECT_EQ(rig.message(), std::string(c.name) + ".VX Loaded (animator).  Note: Not all animation could be loaded.");
    EXPECT_EQ(rig.e().animation.limit, c.limit) << c.name;
    EXPECT_EQ(rig.pageChar(1, 1), c.records.front().what & 0xFF) << c.name;
  }
}

// The largest animation of the corpus, some 329,000 records: loaded, replayed before
// the first key, saved as a Vexilon file and loaded again, it shows its last picture
// all the way: no frame is cut on the way.
TEST(Recording, ABigAnimationKeepsEveryFrameThroughItsVexilonFile) {
  const std::filesystem::path corpusFile = std::filesystem::path(VX_CORPUS_DIR) / "JD-CH01.ANS";
  ASSERT_TRUE(std::filesystem::exists(corpusFile)) << "no corpus";
  TempDir dir;
  std::filesystem::copy_file(corpusFile, dir.path / "JD.ANS");
  EditorRig first("<Alt-S>VJD<Enter>", inDirectory(dir));
  Editor& e = first.e();
  loadCommandLineFile(e, "JD.ANS");
  ASSERT_TRUE(e.animation.animationMode);
  EXPECT_GT(e.animation.used, 300000);
  const Page drawn = currentPageImage(e.pages);
  replayIfPending(e);
  // A blank the file steps back over is not recorded: only there may the replay differ.
  const Page& replayed = currentPageImage(e.pages);
  for (int at = 0; at < kPageBytes; at += 2) {
    const bool same = replayed[at] == drawn[at] && replayed[at + 1] == drawn[at + 1];
    ASSERT_TRUE(same || drawn[at] == ' ' || drawn[at] == 0) << "column " << at % kRowBytes / 2 + 1 << ", row "
                                                            << at / kRowBytes + 1;
  }
  first.runLoop();
  ASSERT_EQ(first.message(), "JD.VX saved");

  EditorRig loaded = EditorRig::run("<Alt-L>JD.VX<Enter>", inDirectory(dir));
  const AnimationBuffer& a = loaded.e().animation;
  ASSERT_TRUE(a.animationMode) << loaded.message();
  EXPECT_EQ(a.used, e.animation.used);
  EXPECT_EQ(a.limit, e.animation.limit);
  EXPECT_EQ(firstDifference(e.pages, loaded.e().pages, true), "");
}

}  // namespace
}  // namespace vx

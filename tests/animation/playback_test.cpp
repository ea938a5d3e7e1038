// Playback in the editor: recordings loaded from a Vexilon file and redrawn with Alt-Q
// as a person would, and the replay's rules (speeds, layers, the editable area, pauses,
// include files) on the headless machine.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "animation/pauses.h"
#include "animation/playback.h"
#include "core/drawing_platform.h"
#include "core/headless/headless_platform.h"
#include "display/ansi_terminal.h"
#include "display/layers.h"
#include "editor/animator/editor_playback.h"
#include "editor/editor.h"
#include "editor/load_save.h"
#include "editor/startup.h"
#include "editor/status_line.h"
#include "formats/ansi_reader.h"
#include "formats/native_file.h"
#include "temp_dir.h"
#include "tests/editor_rig.h"
#include "tests/animation/animation_file.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t cell(char c, Attribute a = 0x1E) { return makeCell(static_cast<std::uint8_t>(c), a); }
constexpr AnimationRecord put(int column, int row, char c, int page = 1, Attribute a = 0x1E) {
  return {cellWhere(column, row, page), cell(c, a)};
}
constexpr AnimationRecord moveTo(int column, int row) { return {cellWhere(column, row, 1), 0}; }
constexpr AnimationRecord timedPause(int seconds) { return {static_cast<std::uint16_t>(seconds * 512 + 0x0110), 0}; }
constexpr AnimationRecord keyPause() { return {0x0108, 0}; }
constexpr AnimationRecord viewStop() { return {0x07F8, 0}; }

// A headless machine that notes what a chosen cell showed each time the program slept,
// and whether a text stood on the screen then: what a person watching would have seen.
class WatchedPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  int watchedOffset = 0;
  std::vector<std::uint16_t> seen;  // the watched cell at each sleep
  std::string textSeen;             // the screen's text at each sleep or wait for input

 protected:
  void sleepFor(int ms) override {
    seen.push_back(makeCell(display.memory[watchedOffset], display.memory[watchedOffset + 1]));
    noteText();
    HeadlessPlatform::sleepFor(ms);
  }
  void pumpInput(int timeoutMs) override {
    if (timeoutMs != 0) noteText();
    HeadlessPlatform::pumpInput(timeoutMs);
  }

 private:
  void noteText() {
    for (int at = 0; at < kPageBytes; at += 2) textSeen += static_cast<char>(display.memory[at]);
  }
};

using test::EditorRig;
using test::RigSetup;
using test::TempDir;
using test::animationFile;

// The editor on the watched machine in a directory of its own. The script goes to the
// editor run whole, or, once record() has entered Animator mode, to what the test calls.
struct Session {
  TempDir dir;
  std::string script;
  RigSetup setup;
  int watchedOffset = 0;
  std::optional<EditorRig> rig;
  WatchedPlatform* platform = nullptr;

  explicit Session(std::string keys = "", std::vector<std::string> arguments = {}) : script(std::move(keys)) {
    setup.homeDirectory = setup.workDirectory = dir.path.string();
    setup.arguments = std::move(arguments);
    setup.machine = [this](KeyScript keyScript, HeadlessOptions options) {
      auto machine = std::make_unique<WatchedPlatform>(std::move(keyScript), std::move(options));
      machine->watchedOffset = watchedOffset;
      platform = machine.get();
      return machine;
    };
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  Editor& e() { return rig->e(); }

  // The whole editor until the script runs out.
  void run() { rig.emplace(EditorRig::run(script, std::move(setup))); }
  // Past start-up, ready for the replay to be called directly.
  void start() {
    rig.emplace("", std::move(setup));
    platform->seen.clear();
    platform->textSeen.clear();
  }

  // Animator mode entered as a person does, over the blank page, and the recording
  // replaced by the records.
  void record(const std::vector<AnimationRecord>& records) {
    rig->type("<Alt-J>T");
    ASSERT_TRUE(e().animation.animationMode);
    AnimationBuffer& a = e().animation;
    const int count = static_cast<int>(records.size());
    ensureRoom(a, count);
    std::copy(records.begin(), records.end(), a.records.begin());
    a.used = a.limit = count;
    follow();
  }
  // A replay that may end in a prompt the script does not answer.
  void replayAt(int speed, int count, bool clearFirst = true) {
    e().animation.replaySpeed = static_cast<std::int16_t>(speed);
    try {
      replay(e(), count, clearFirst);
    } catch (const ProgramExit&) {
    }
  }

  // What the machine saw so far is forgotten, and the script's keys come next.
  void follow() {
    platform->seen.clear();
    platform->textSeen.clear();
    auto parsed = parseKeyScript(script);
    ASSERT_TRUE(std::holds_alternative<KeyScript>(parsed)) << script;
    platform->continueWith(std::get<KeyScript>(parsed));
    script.clear();
  }

  std::uint16_t screenCell(int column, int row) const {
    const int at = cellOffset(column, row);
    return makeCell(platform->display.memory[at], platform->display.memory[at + 1]);
  }
  std::uint16_t pageCell(int page, int column, int row) const {
    const Page& p = pageImage(rig->editor->pages, page);
    const int at = cellOffset(column, row);
    return makeCell(p[at], p[at + 1]);
  }
  bool screenShows(const std::string& text) const {
    std::string all;
    for (int at = 0; at < kPageBytes; at += 2) all += static_cast<char>(platform->display.memory[at]);
    return all.find(text) != std::string::npos;
  }
};

std::vector<AnimationRecord> rowOfLetters(int count) {
  std::vector<AnimationRecord> records;
  for (int i = 0; i < count; ++i) records.push_back(put(i + 1, 1, static_cast<char>('A' + i)));
  return records;
}

// A recording loaded from a file is replayed at once, on the screen, and Alt-Q
// replays it again at the speed asked.
TEST(Playback, LoadedAnimationIsReplayedAndRedrawn) {
  const std::vector<AnimationRecord> records = rowOfLetters(5);
  Session loaded("", {"ANIM.VX"});
  loaded.dir.write("ANIM.VX", animationFile(records));
  loaded.run();
  Editor& e = loaded.e();
  ASSERT_TRUE(e.animation.animationMode);
  EXPECT_EQ(loaded.pageCell(1, 5, 1), cell('E'));
  EXPECT_EQ(loaded.screenCell(5, 1), cell('E'));

  // Each drawn cell holds the picture for speed ms, so speed 7 shows up as 7 ms sleeps.
  Session redrawn("<Alt-Q>7<Enter>", {"ANIM.VX"});
  redrawn.dir.write("ANIM.VX", animationFile(records));
  redrawn.watchedOffset = cellOffset(1, 1);
  redrawn.run();
  EXPECT_EQ(redrawn.pageCell(1, 5, 1), cell('E'));
  EXPECT_EQ(std::count(redrawn.platform->seen.begin(), redrawn.platform->seen.end(), cell('A')), 5);

  // In Normal mode the command is refused.
  Session normal("<Alt-Q>");
  normal.run();
  EXPECT_EQ(normal.e().ui.message.pendingMessage, "Function not available in Normal mode.");
}

// A key pressed while a delayed replay runs is swallowed and the rest of the replay
// runs without delay.
TEST(Playback, KeyDuringDelayedReplayEndsTheDelays) {
  const std::vector<AnimationRecord> records = rowOfLetters(20);
  auto elapsed = [&](const std::string& keys) {
    Session s("<Alt-Q>50<Enter>" + keys, {"ANIM.VX"});
    s.dir.write("ANIM.VX", animationFile(records));
    s.run();
    EXPECT_EQ(s.pageCell(1, 20, 1), cell('T')) << keys;
    EXPECT_EQ(s.e().area.cursorColumn, 1) << "the key typed nothing: " << keys;
    return s.platform->virtualNow();
  };
  const std::uint64_t slow = elapsed("");
  const std::uint64_t hurried = elapsed("<Wait:120>x");
  EXPECT_GT(slow, hurried + 700);  // 20 cells x 50 ms, against about three of them
}

// Speed 0 draws off screen and shows the result at the end; -1 draws on the screen.
// The view stop halts either way, so what the screen holds there tells them apart.
TEST(Playback, OffScreenAndOnScreenSpeeds) {
  for (const int speed : {0, -1}) {
    Session s;
    s.start();
    s.record({put(1, 1, 'A'), viewStop(), put(2, 1, 'B')});
    s.replayAt(speed, 3);
    EXPECT_EQ(s.pageCell(1, 1, 1), cell('A'));
    EXPECT_EQ(s.screenShows("Marker - Press Any Key"), true) << speed;
    EXPECT_EQ(s.screenCell(1, 1) == cell('A'), speed == -1) << speed;
    EXPECT_NE(s.pageCell(1, 2, 1), cell('B')) << "the replay stopped at the view stop";
  }
  Session done;
  done.start();
  done.record(rowOfLetters(3));
  done.replayAt(0, 3);
  EXPECT_EQ(done.screenCell(3, 1), cell('C'));
  EXPECT_TRUE(done.platform->seen.empty()) << "nothing waited";
}

// A movement record shows an underscore in the cell's colour for one delay, only when
// the replay is delayed; a cell record shows its cell.
TEST(Playback, MovementRecordsShowOnlyWhenDelayed) {
  for (const int speed : {-1, 0, 3}) {
    Session s;
    s.start();
    s.record({put(1, 1, 'A', 1, 0x1E), moveTo(1, 1)});
    s.platform->watchedOffset = cellOffset(1, 1);
    s.replayAt(speed, 2);
    const std::vector<std::uint16_t> expected =
        speed > 0 ? std::vector<std::uint16_t>{cell('A'), makeCell(kMovementMark, 0x1E)} : std::vector<std::uint16_t>{};
    EXPECT_EQ(s.platform->seen, expected) << speed;
    EXPECT_EQ(s.screenCell(1, 1), cell('A')) << speed;
  }
}

// Which pages and rows a cell record reaches: its page always, the screen only when
// it lies in the editable area and its page is not in front of the current one.
TEST(Playback, PagesAndEditableArea) {
  constexpr std::uint16_t kSentinel = 0x4F23;
  struct Case {
    const char* name;
    int currentPage;
    bool layersShown, fullScreen;
    AnimationRecord record;
    std::uint16_t screen;  // at the record's place afterwards
  };
  const Case cases[] = {
      {"row 25 outside the editable area", 1, false, false, put(3, 25, 'R'), kSentinel},
      {"row 25 in full-screen editing", 1, false, true, put(3, 25, 'R'), cell('R')},
      {"page in front of the current one", 2, true, false, put(3, 3, 'F', 1), kSentinel},
      {"page behind, layers off", 2, false, false, put(3, 3, 'H', 3), cell(' ', 0x0F)},
      {"page behind, layers on", 2, true, false, put(3, 3, 'H', 3), cell('H')},
  };
  for (const Case& c : cases) {
    Session s;
    s.start();
    s.record({c.record});
    Editor& e = s.e();
    selectPage(e.pages, c.currentPage);
    e.pages.layersShown = c.layersShown;
    if (c.fullScreen) toggleFullScreenEditing(e);
    clearAllPages(e.pages, e.colours);
    fillWords(s.platform->display.memory.data(), kRows * kColumns, kSentinel, 2);
    s.replayAt(-1, 1, false);
    const int column = whereColumn(c.record.where), row = whereRow(c.record.where);
    EXPECT_EQ(s.pageCell(wherePage(c.record.where), column, row), c.record.what) << c.name;
    EXPECT_EQ(s.screenCell(column, row), c.screen) << c.name;
  }
}

// Timed pauses take their time with a message on the screen, except in an off-screen
// replay, where they take none and show nothing.
TEST(Playback, TimedPauseAtEachSpeed) {
  for (const int speed : {-1, 0}) {
    Session s("<Wait:100000>x");  // a key long after the pause would have ended
    s.start();
    s.record({put(1, 1, 'A'), timedPause(3), put(2, 1, 'B')});
    const std::uint64_t before = s.platform->virtualNow();
    s.replayAt(speed, 3);
    const std::uint64_t took = s.platform->virtualNow() - before;
    EXPECT_EQ(s.pageCell(1, 2, 1), cell('B'));
    if (speed == 0) {
      EXPECT_LT(took, 100u);
      EXPECT_EQ(s.platform->textSeen.find("Pausing"), std::string::npos);
    } else {
      EXPECT_GE(took, 3000u);
      EXPECT_LE(took, 4100u);
      EXPECT_NE(s.platform->textSeen.find("Pausing for 3 seconds..."), std::string::npos);
    }
  }
  // A key pause waits for its key, which is spent on it; a silent replay passes it by.
  for (const bool silent : {false, true}) {
    Session keyed("k");
    keyed.start();
    keyed.record({keyPause(), put(1, 1, 'A')});
    keyed.e().animation.replaySpeed = -1;
    if (silent) {
      silentReplay(keyed.e(), 2, true);
    } else {
      replay(keyed.e(), 2, true);
    }
    EXPECT_EQ(keyed.pageCell(1, 1, 1), cell('A'));
    keyed.platform->delay(5);
    EXPECT_EQ(keyed.platform->keyWaiting(), silent);
    EXPECT_TRUE(keyed.e().playback.pauseMessages);
  }
}

// A pause on its own, on a machine whose clock has run for the given time since noon.
struct PauseRig {
  HeadlessPlatform platform{std::get<KeyScript>(parseKeyScript("<Wait:4000000>x"))};  // a key long after
  UiContext ui = makeUiContext(platform, plainKeySource(platform));
  AnsiTerminal terminal;
  SlotTexts names;
  explicit PauseRig(std::uint64_t sinceNoonMs) { platform.delay(static_cast<int>(sinceNoonMs)); }
  std::uint64_t play(const CommandRules& rules, AnimationRecord record) {
    CommandContext context{ui, terminal, names, rules};
    const std::uint64_t before = platform.virtualNow();
    handleCommand(context, record.where, record.what);
    return platform.virtualNow() - before;
  }
};

// The pause counts minutes and seconds only: started at minute 59, second 30, a pause
// of 59 seconds ends at second 30 of the next hour's first minute.
TEST(Playback, PauseAcrossTheHour) {
  PauseRig rig((59 * 60 + 30) * 1000);
  ASSERT_EQ(rig.platform.timeOfDay().minute, 59);
  rig.play(CommandRules{}, timedPause(59));
  const TimeOfDay end = rig.platform.timeOfDay();
  EXPECT_EQ(end.hour, 13);
  EXPECT_EQ(end.minute, 0);
  EXPECT_EQ(end.second, 30);
}

// Without messages the editor's pauses do nothing; the viewer's still take their time.
TEST(Playback, ViewerPausesWaitWithoutMessages) {
  EXPECT_LT(PauseRig(0).play(CommandRules{.pauseMessages = false}, timedPause(3)), 100u);
  EXPECT_GE(PauseRig(0).play(viewerCommandRules(false), timedPause(3)), 3000u);
  EXPECT_GE(PauseRig(0).play(viewerCommandRules(true), timedPause(3)), 3000u);
}

// Include files go through the ANSI console from the top left and stop at the bottom
// row; whatever is wrong with the file, the user is told and the replay goes on.
TEST(Playback, IncludeFiles) {
  TempDir dir;
  std::string lines;
  for (int n = 1; n <= 30; ++n) lines += "line " + std::to_string(n) + "\r\n";
  std::string run(2100, 'a');
  for (std::size_t i = 0; i < run.size(); ++i) run[i] = static_cast<char>('a' + i % 26);
  dir.write("LINES.ANS", lines);
  dir.write("RUN.ANS", run);
  dir.write("EMPTY.ANS", "");
  dir.write("SAUCE.ANS", std::string("hi\x1aSAUCE00 garbage", 18));
  mkfifo((dir.path / "PIPE.ANS").c_str(), 0644);
  fs::create_directory(dir.path / "DIR.ANS");

  struct Case {
    const char* name;  // empty: no name in the slot
    bool error;
  };
  const Case cases[] = {{"LINES.ANS", false}, {"RUN.ANS", false},  {"EMPTY.ANS", false}, {"SAUCE.ANS", false},
                        {"", true},           {"NONE.ANS", true},  {"PIPE.ANS", true},   {"DIR.ANS", true}};
  for (const Case& c : cases) {
    HeadlessPlatform platform(std::get<KeyScript>(parseKeyScript("xy")));
    ASSERT_TRUE(platform.files.changeDirectory(DosFiles::dosPath(dir.path.string())));
    UiContext ui = makeUiContext(platform, plainKeySource(platform));
    AnsiTerminal terminal;
    SlotTexts names;
    names[7] = *c.name ? dir.dos(c.name) : "";
    CommandContext context{ui, terminal, names, CommandRules{.includesEnabled = true}};
    handleCommand(context, 7 * 512 + 0x0120, 0);
    // An error waits for a key: the x is spent, and only y is left.
    platform.readKey();
    platform.delay(5);
    EXPECT_EQ(platform.keyWaiting(), !c.error) << c.name;

    auto row = [&](int r) {
      std::string s;
      for (int x = 1; x <= kColumns; ++x) s += static_cast<char>(platform.display.memory[cellOffset(x, r)]);
      return s.substr(0, s.find_last_not_of(std::string(" \0", 2)) + 1);
    };
    if (std::string(c.name) == "LINES.ANS") {
      // The line feed that ends line 25 is drawn and scrolls once; line 26 never comes.
      EXPECT_EQ(row(1), "line 2");
      EXPECT_EQ(row(24), "line 25");
      EXPECT_EQ(row(25), "");
    }
    if (std::string(c.name) == "RUN.ANS") {
      // The 2000th character is drawn in column 80 of row 25, and it is the last.
      EXPECT_EQ(row(25), "");
      EXPECT_EQ(row(24).back(), static_cast<char>('a' + 1999 % 26));
    }
    if (std::string(c.name) == "SAUCE.ANS") {
      EXPECT_EQ(row(1), "hi");
    }
  }
}

// Include records play only when the include dialog's View asks for them; markers and
// records with low bits in `what` do nothing.
TEST(Playback, CommandsThatDoNothing) {
  Session s;
  s.start();
  s.e().animation.includeNames[0] = "NONE.ANS";  // would complain if it were played
  s.record({{0x0120, 0}, {0x0118, 0}, {0x0108, 0x0001}, {0x07F8, 0x0008}, {0x0100 | (9 << 3), 0}, put(1, 1, 'A')});
  s.replayAt(-1, 6);
  EXPECT_EQ(s.pageCell(1, 1, 1), cell('A'));
  EXPECT_TRUE(s.platform->textSeen.empty());
}

// Random recordings: a replay onto blank pages leaves in each cell the last value
// recorded for it (blank where none was), and the screen shows those pages as the
// layers do; a replay in two parts, the second without clearing, ends the same.
TEST(Playback, RandomRecordingsRebuildThePages) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 40; ++round) {
    Session s;
    s.start();
    Editor& e = s.e();
    const int pageCount = e.pages.pageCount;
    selectPage(e.pages, 1 + static_cast<int>(random() % pageCount));
    e.pages.layersShown = random() % 2 == 0;
    if (random() % 2 == 0) toggleFullScreenEditing(e);
    std::vector<AnimationRecord> records;
    const int count = 1 + static_cast<int>(random() % 400);
    for (int i = 0; i < count; ++i) {
      const int column = 1 + static_cast<int>(random() % 4), row = 1 + static_cast<int>(random() % 25);
      const int page = 1 + static_cast<int>(random() % pageCount);
      const std::uint16_t what = random() % 5 == 0 ? 0 : static_cast<std::uint16_t>(random() % 3 == 0 ? 0x0020 : random());
      records.push_back({cellWhere(column, row, page), what});
    }
    s.record(records);

    std::vector<Page> expected(static_cast<std::size_t>(pageCount));
    for (Page& p : expected) fillWords(p.data(), kRows * kColumns, eraseCell(e.colours), 2);
    for (const AnimationRecord& r : records) {
      if (r.what == 0) continue;
      Page& p = expected[static_cast<std::size_t>(wherePage(r.where) - 1)];
      const int at = cellOffset(whereColumn(r.where), whereRow(r.where));
      p[at] = static_cast<std::uint8_t>(r.what);
      p[at + 1] = static_cast<std::uint8_t>(r.what >> 8);
    }

    const int split = static_cast<int>(random() % (count + 1));
    s.replayAt(-1, split, true);
    s.replayAt(-1, count, false);  // records 1..split again, harmlessly, then the rest
    for (int n = 1; n <= pageCount; ++n) ASSERT_EQ(pageImage(e.pages, n), expected[static_cast<std::size_t>(n - 1)]);
    const Page shown = s.platform->display.memory;
    refreshScreen(e.pages, e.colours, e.area, e.ui.video);
    const int editable = editableBytes(e.area);
    ASSERT_TRUE(std::equal(shown.begin(), shown.begin() + editable, s.platform->display.memory.begin())) << round;
  }
}

// Every corpus file that moves its cursor loads as the interpreter draws it; the ones
// that turn the reader to Animator mode are then replayed from their records, and the
// replayed page is that picture again. Two of the reader's rules let a replay differ,
// both by design: a recording that filled the buffer replays only what fitted, and a
// blank that the file steps back over with a backspace is not recorded, so that place
// comes back as it was before the blank.
TEST(Playback, AnimatedCorpusFilesReplayAsDrawn) {
  std::ifstream index(fs::path(VX_CORPUS_DIR) / "INDEX.tsv");
  ASSERT_TRUE(index) << "no corpus";
  std::string line;
  std::getline(index, line);
  int animated = 0, exact = 0;
  while (std::getline(index, line)) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    if (fields.size() < 6 || fields[5] != "yes") continue;
    const fs::path file = fs::path(VX_CORPUS_DIR) / fields[0];
    std::ifstream bytesIn(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(bytesIn), std::istreambuf_iterator<char>()};

    DrawingPlatform drawing;
    AnsiTerminal terminal;
    AnsiReadSetup setup;
    setup.currentForeground = 15;
    readAnsi(drawing.display.memory, terminal, setup, bytes);
    const Page& drawn = drawing.display.memory;

    Session s("", {"PICTURE.ANS"});
    fs::copy_file(file, s.dir.path / "PICTURE.ANS");
    s.run();
    const Editor& e = s.e();
    const Page& page = currentPageImage(e.pages);
    if (!e.animation.animationMode) {
      EXPECT_EQ(page, drawn) << fields[0];
      continue;
    }
    ++animated;
    if (e.animation.used == e.animation.capacity) continue;
    exact += page == drawn;
    for (int at = 0; at < kPageBytes; at += 2) {
      const bool same = page[at] == drawn[at] && page[at + 1] == drawn[at + 1];
      const bool undoneBlank = drawn[at] == ' ' || drawn[at] == 0;
      ASSERT_TRUE(same || undoneBlank) << fields[0] << " column " << at % kRowBytes / 2 + 1 << ", row "
                                       << at / kRowBytes + 1 << ": " << int(page[at]) << "/" << int(page[at + 1])
                                       << " drawn " << int(drawn[at]) << "/" << int(drawn[at + 1]);
    }
  }
  EXPECT_GT(exact, 20);
  EXPECT_GT(animated, 20);
}

}  // namespace
}  // namespace vx

// The recording saved as an ANSI animation, through the editor's own save command and by
// the writer alone: the exact bytes of small recordings, include files good and bad, and
// random recordings that the ANSI reader draws back as the pages.
#include "formats/ansi_animation_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/dos_results.h"
#include "picture/animation_buffer.h"
#include "picture/ansi_interpreter.h"
#include "display/layers.h"
#include "display/video.h"
#include "editor/animator/editor_playback.h"
#include "editor/load_save.h"
#include "file_size_limit.h"
#include "golden_bytes.h"
#include "temp_dir.h"
#include "tests/editor_rig.h"
#include "vt_terminal.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

using test::E;
using test::repeat;
using test::TempDir;

constexpr Attribute kGrey = 0x07;
constexpr Attribute kBrightRed = 0x0C;
constexpr Attribute kRed = 0x04;

AnimationRecord cellRecord(int column, int row, int page, std::uint8_t character, Attribute attribute = kGrey) {
  return {cellWhere(column, row, page), makeCell(character, attribute)};
}
AnimationRecord movement(int column, int row, int page = 1) { return {cellWhere(column, row, page), 0}; }
AnimationRecord commandRecord(int kind, int argument) { return {commandWhere(kind, argument), 0}; }

// An editor in Animator mode, entered as a person does over the blank page, working in
// the directory; the keys then answer what the test calls.
struct AnimatorRig : test::EditorRig {
  explicit AnimatorRig(const TempDir& dir, std::string_view keys = "") : EditorRig("") {
    EXPECT_TRUE(platform->files.changeDirectory(dir.dos("")));
    type("<Alt-J>T");
    EXPECT_TRUE(e().animation.animationMode);
    const auto script = parseKeyScript(std::string(keys));
    EXPECT_TRUE(std::holds_alternative<KeyScript>(script)) << keys;
    platform->continueWith(std::get<KeyScript>(script));
  }

  // The recording, and the pages replayed to its limit as the editor keeps them.
  void record(const std::vector<AnimationRecord>& records) {
    AnimationBuffer& b = e().animation;
    const int count = static_cast<int>(records.size());
    ASSERT_TRUE(ensureRoom(b, count));
    std::copy(records.begin(), records.end(), b.records.begin());
    b.used = b.limit = count;
    silentReplay(e(), count, true);
  }

  // The save the Alt-S dialog ends in, with its answers given.
  void save(const std::string& name, VideoPreparation preparation, int lineLength = kNoLineLimit, int speed = 0) {
    e().loadSave.maxLineLength = lineLength;
    e().loadSave.displaySpeed = speed;
    e().ui.message.pendingMessage.clear();
    SaveRequest request;
    request.format = 'A';
    request.videoPreparation = preparation;
    request.region = SaveRegion{1, 1, kColumns, editRows(e().area)};
    saveFile(e(), name, request);
  }
  std::string message() const { return editor->ui.message.pendingMessage; }
};

const std::string kClearStart = E("^[40m^[2J");
const std::string kEnd = E("^[0m\r\n");

struct Golden {
  const char* name;
  std::vector<AnimationRecord> records;
  VideoPreparation preparation;
  std::string bytes;
  bool layersShown = false;
  int speed = 0;
};

TEST(AnsiAnimationWriter, WritesRecordingsAsExactBytes) {
  const Golden cases[] = {
      {"timed pause of 3 seconds", {commandRecord(command::TimedPause, 3)}, VideoPreparation::None,
       repeat(E("^[s"), 600) + kEnd},
      {"key pause", {commandRecord(command::KeyPause, 0)}, VideoPreparation::None, repeat(E("^[s"), 1000) + kEnd},
      {"marker", {commandRecord(command::Marker, 2)}, VideoPreparation::None, kEnd},
      {"dead pause (low bits of what set)", {{commandWhere(command::TimedPause, 3), 1}}, VideoPreparation::Clear,
       kClearStart + kEnd},
      {"pages behind, layers off", {cellRecord(1, 1, 2, 'A'), cellRecord(9, 9, 2, 'B')}, VideoPreparation::Clear,
       kClearStart + kEnd},
      {"neighbours join, a gap of three", {cellRecord(1, 1, 1, 'A'), cellRecord(2, 1, 1, 'B'), cellRecord(6, 1, 1, 'C')},
       VideoPreparation::Clear, kClearStart + E("^[0mAB^[3CC") + kEnd},
      {"next row start under Clear", {cellRecord(10, 5, 1, 'X'), cellRecord(1, 6, 1, 'Y')}, VideoPreparation::Clear,
       kClearStart + E("^[5;10H^[0mX^[6HY") + kEnd},
      {"next row start under Home", {cellRecord(10, 5, 1, 'X'), cellRecord(1, 6, 1, 'Y')}, VideoPreparation::Home,
       E("^[H^[5;10H^[0mX^[6HY") + kEnd},
      {"next row start under None", {cellRecord(10, 5, 1, 'X'), cellRecord(1, 6, 1, 'Y')}, VideoPreparation::None,
       E("^[9C^[B^[0mX^[10D^[B") + "Y" + kEnd},
      {"vertical moves in the cursor's column, top row positions without a row",
       {cellRecord(7, 1, 1, 'X'), cellRecord(3, 4, 1, 'Y'), cellRecord(4, 6, 1, 'W'), cellRecord(5, 2, 1, 'V'),
        cellRecord(3, 1, 1, 'Z')},
       VideoPreparation::Clear, kClearStart + E("^[6C^[0mX^[4;3HY^[2BW^[4AV^[;3HZ") + kEnd},
      {"movement records only move", {movement(4, 2), cellRecord(5, 2, 1, 'M')}, VideoPreparation::Clear,
       kClearStart + E("^[2;4H^[C^[0mM") + kEnd},
      {"column 80 of row 25 never written", {cellRecord(80, 25, 1, 'Z'), movement(80, 25)}, VideoPreparation::Clear,
       kClearStart + kEnd},
      {"column 80 wraps the cursor", {cellRecord(80, 3, 1, 'W'), cellRecord(1, 4, 1, 'V')}, VideoPreparation::Clear,
       kClearStart + E("^[3;80H^[0mWV") + kEnd},
      {"speed pads every cell", {cellRecord(1, 1, 1, 'A'), movement(3, 1)}, VideoPreparation::Clear,
       kClearStart + E("^[0mA^[s^[s^[C^[s^[s") + kEnd, false, 2},
      // Layers: B on page 2 shows through the blank page 1; A covers it; C behind A is
      // hidden; the space that then blanks page 1 lets C through.
      {"layers",
       {cellRecord(1, 1, 2, 'B'), cellRecord(1, 1, 1, 'A'), cellRecord(1, 1, 2, 'C'), cellRecord(1, 1, 1, ' ', 0x0E)},
       VideoPreparation::Clear, kClearStart + E("^[0mB^[1DA^[1DC") + kEnd, true},
      {"a NUL hides the layers behind it",
       {cellRecord(1, 1, 1, 0, kGrey), cellRecord(1, 1, 2, 'B')}, VideoPreparation::Clear,
       kClearStart + E("^[0m ") + kEnd, true},
  };
  TempDir dir;
  for (const Golden& c : cases) {
    AnimatorRig rig(dir);
    rig.e().pages.layersShown = c.layersShown;
    rig.record(c.records);
    rig.save(dir.dos("GOLD.ANS"), c.preparation, kNoLineLimit, c.speed);
    EXPECT_EQ(rig.message(), "GOLD.ANS saved using 1 lines.") << c.name;
    EXPECT_EQ(dir.read("GOLD.ANS"), c.bytes) << c.name;
  }
}

// The save writes from its own copy of the pages: the editor's pages stay as they
// were, the cells the file does not draw (page 1 in front of them, the bottom-right
// corner) and a cell no record made alike.
TEST(AnsiAnimationWriter, SaveLeavesTheEditorsPagesAsTheyWere) {
  TempDir dir;
  AnimatorRig rig(dir);
  rig.e().pages.currentPage = 2;
  rig.record({cellRecord(3, 3, 1, 'F'), cellRecord(4, 3, 2, 'S'), cellRecord(80, 25, 2, 'Z')});
  rig.put(1, 5, 5, 'Q');
  const std::vector<Page> before = rig.e().pages.pages;
  rig.save(dir.dos("PAGES.ANS"), VideoPreparation::Clear);
  EXPECT_EQ(rig.message(), "PAGES.ANS saved using 1 lines.");
  EXPECT_EQ(rig.e().pages.pages, before);
  EXPECT_EQ(rig.pageCell(1, 5, 5), makeCell('Q', kGrey));
  EXPECT_EQ(rig.pageCell(2, 80, 25), makeCell('Z', kGrey));
  EXPECT_EQ(rig.screenCell(4, 3), makeCell('S', kGrey));
  EXPECT_EQ(dir.read("PAGES.ANS"), kClearStart + E("^[3;4H^[0mS") + kEnd);
}

// The include goes in whole, and the cells after it are written from its colours.
TEST(AnsiAnimationWriter, IncludeIsCopiedAndItsColoursCarryOn) {
  TempDir dir;
  dir.write("INC.ANS", E("^[1;31mX\x1A") + "not read after the end of text");
  AnimatorRig rig(dir);
  rig.e().animation.includeNames[0] = "INC.ANS";
  rig.record({commandRecord(command::Include, 0), cellRecord(5, 3, 1, 'R', kBrightRed), cellRecord(6, 3, 1, 'r', kRed)});
  rig.save(dir.dos("OUT.ANS"), VideoPreparation::Clear);
  EXPECT_EQ(rig.message(), "OUT.ANS saved using 1 lines.");
  EXPECT_EQ(dir.read("OUT.ANS"), kClearStart + E("^[255D^[255A^[1;31mX^[3;5HR^[0;31mr") + kEnd);
  // The include was only drawn by the file: the pages and the screen show the recording.
  EXPECT_EQ(rig.pageCell(1, 1, 1), eraseCell(rig.e().colours));
  EXPECT_EQ(rig.screenCell(1, 1), eraseCell(rig.e().colours));
  EXPECT_EQ(rig.screenCell(5, 3), makeCell('R', kBrightRed));
}

// Sequences of an include keep together across forced line breaks; CR and LF become
// moves; an escape that starts no sequence is dropped with the byte after it.
TEST(AnsiAnimationWriter, IncludeSequencesStayWholeAndLineEndsBecomeMoves) {
  TempDir dir;
  dir.write("LINES.ANS", E("AB\r\n^[44mCD^Q^[10;20H"));
  AnimatorRig rig(dir);
  rig.e().animation.includeNames[3] = "LINES.ANS";
  rig.record({cellRecord(1, 1, 1, 'a'), commandRecord(command::Include, 3)});
  rig.save(dir.dos("OUT.ANS"), VideoPreparation::None);
  EXPECT_EQ(dir.read("OUT.ANS"), E("^[B^[0ma^[255D^[255AAB^[255D^[B^[44mCD^[10;20H") + kEnd);

  std::string longSequence = "\x1b[" + repeat("1;", 40) + "m";
  dir.write("LONG.ANS", repeat("x", 30) + longSequence + "y");
  rig.e().animation.includeNames[3] = "LONG.ANS";
  rig.record({commandRecord(command::Include, 3)});
  rig.save(dir.dos("OUT.ANS"), VideoPreparation::Clear, 40);
  const std::string file = dir.read("OUT.ANS");
  EXPECT_NE(file.find(longSequence), std::string::npos) << file;
}

struct BadInclude {
  const char* name;
  std::string slotName;  // what the include slot holds
  std::string message;   // what the save says
  bool asksForKey = true;
};

// Every way an include can fail ends the save with its message, beeps, tells it on
// the screen until a key, keeps the old file and leaves the recording on the pages.
TEST(AnsiAnimationWriter, FailingIncludesEndTheSave) {
  TempDir dir;
  mkfifo((dir.path / "PIPE.ANS").c_str(), 0600);
  fs::create_directory(dir.path / "FOLDER.ANS");
  dir.write("OUT.ANS", "the old file");
  const BadInclude cases[] = {
      {"empty slot", "", "Ansi Include File Not Found error while saving OUT.ANS"},
      {"missing file", "NONE.ANS", "File Not Found error while saving OUT.ANS"},
      {"named pipe", "PIPE.ANS", "File Not Found error while saving OUT.ANS"},
      {"directory", "FOLDER.ANS", "File Not Found error while saving OUT.ANS"},
      {"the file being saved", "OUT.ANS", "Include File and Save Filespec cannot be the same. error while saving OUT.ANS"},
      {"the file being saved, in other words", dir.dos("folder.ans\\..\\out.ans"),
       "Include File and Save Filespec cannot be the same. error while saving OUT.ANS"},
  };
  for (const BadInclude& c : cases) {
    AnimatorRig rig(dir, " ");  // the key that ends the error box
    rig.e().animation.includeNames[1] = c.slotName;
    rig.record({cellRecord(2, 2, 1, 'K'), commandRecord(command::Include, 1), cellRecord(3, 2, 1, 'L')});
    rig.save(dir.dos("OUT.ANS"), VideoPreparation::Clear);
    EXPECT_EQ(rig.message(), c.message) << c.name;
    EXPECT_EQ(rig.beeps(), 1) << c.name;
    EXPECT_FALSE(rig.platform->keyWaiting()) << c.name << ": the error box took the key";
    EXPECT_EQ(dir.read("OUT.ANS"), "the old file") << c.name;
    EXPECT_EQ(rig.pageCell(1, 3, 2), makeCell('L', kGrey)) << c.name;
    EXPECT_EQ(rig.screenCell(3, 2), makeCell('L', kGrey)) << c.name;
  }
}

int bellsIn(const std::string& trace) {
  int n = 0;
  for (std::size_t at = trace.find("tone 880 "); at != std::string::npos; at = trace.find("tone 880 ", at + 1)) ++n;
  return n;
}

// An include that fails is told over the picture the file had drawn until then: its
// cells and the includes before it, not the cells after it that the editor's pages
// hold. The bells those includes rang sound first, no more than each file's allowance.
TEST(AnsiAnimationWriter, FailedIncludeIsToldOverWhatTheFileHadDrawn) {
  TempDir dir;
  dir.write("BELLS.ANS", E("^[3;1HDRAWN") + std::string(6, '\a'));
  AnimatorRig rig(dir);  // no key: the run ends while the message waits for one
  rig.e().animation.includeNames[0] = "BELLS.ANS";
  rig.e().animation.includeNames[1] = "NONE.ANS";
  rig.record({cellRecord(2, 2, 1, 'K'), commandRecord(command::Include, 0), commandRecord(command::Include, 1),
              cellRecord(4, 4, 1, 'L')});
  EXPECT_EQ(rig.screenCell(4, 4), makeCell('L', kGrey));
  EXPECT_THROW(rig.save(dir.dos("OUT.ANS"), VideoPreparation::Clear), ProgramExit);
  EXPECT_EQ(rig.screenCell(2, 2), makeCell('K', kGrey));
  EXPECT_EQ(rig.screenText(3, 1, 5), "DRAWN");
  EXPECT_EQ(rig.screenCell(4, 4), eraseCell(rig.e().colours));
  EXPECT_NE(rig.screenText(23).find("Error reading Ansi Include file"), std::string::npos) << rig.screenText(23);
  EXPECT_EQ(bellsIn(rig.trace->str()), static_cast<int>(kAnsiBellsPerLoad));
  EXPECT_EQ(rig.beeps(), 1);
}

// Include bytes from memory for the writer on its own; a read may fail after them.
struct MemoryInclude {
  std::string bytes;
  int readError = dos::Ok;
  bool given = false;

  IncludeFiles files() {
    IncludeFiles f;
    f.isSaveTarget = [](std::string_view name) { return name == "OUT.ANS"; };
    f.open = [this](std::string_view name) {
      given = false;
      return name == "MEM.ANS" ? dos::Ok : dos::FileNotFound;
    };
    f.read = [this](std::uint8_t* buffer, std::size_t size) -> std::size_t {
      if (given || size < bytes.size()) return 0;
      given = true;
      std::copy(bytes.begin(), bytes.end(), buffer);
      return bytes.size();
    };
    f.close = [this] { return readError; };
    return f;
  }
};

// The writer with no editor and no machine: the include comes from the caller and is
// drawn on the writer's own terminal, which it hands back with the cursor and the bells
// rung; a read that fails after the bytes ends the save over the picture drawn so far.
TEST(AnsiAnimationWriter, WriterDrawsIncludesOnItsOwnTerminal) {
  for (const int readError : {dos::Ok, dos::DiskReadError}) {
    AnimationBuffer b = makeAnimationBuffer(16);
    const std::vector<AnimationRecord> records{cellRecord(1, 1, 1, 'A'), commandRecord(command::Include, 0),
                                               cellRecord(3, 1, 1, 'C')};
    ASSERT_TRUE(ensureRoom(b, 3));
    std::copy(records.begin(), records.end(), b.records.begin());
    b.used = b.limit = 3;
    b.includeNames[0] = "MEM.ANS";
    MemoryInclude include{E("^[5;7HX^[10;20H") + std::string(6, '\a'), readError};
    const AnimationSaveParts parts{.animation = b,
                                   .pageCount = 2,
                                   .currentPage = 1,
                                   .layersShown = false,
                                   .colours = Colours{},
                                   .editRows = kNormalEditRows,
                                   .screen = Page{},
                                   .includes = include.files()};
    std::string out;
    AnsiWriterSettings settings;
    const AnimationWriteResult r = writeAnimation(parts, stringSink(out), settings, SaveRegion{1, 1, kColumns, 23});
    EXPECT_EQ(r.saveErrorCode, readError);
    EXPECT_EQ(r.includeFailed, readError != dos::Ok);
    EXPECT_EQ(r.bellsRung, kAnsiBellsPerLoad);
    EXPECT_EQ(cellAt(r.terminal, 1, 1), makeCell('A', kGrey));
    EXPECT_EQ(cellCharacter(cellAt(r.terminal, 7, 5)), 'X');
    if (readError == dos::Ok) {
      EXPECT_EQ(cellAt(r.terminal, 3, 1), makeCell('C', kGrey));
      EXPECT_EQ(std::pair(r.cursorColumn, r.cursorRow), std::pair(3, 1));
      EXPECT_NE(out.find(E("^[255D^[255A^[5;7HX^[10;20H")), std::string::npos) << out;
    } else {
      EXPECT_EQ(cellCharacter(cellAt(r.terminal, 3, 1)), ' ');
      EXPECT_EQ(std::pair(r.cursorColumn, r.cursorRow), std::pair(20, 10));
    }
  }
}

// Include files that are empty, huge or garbage are copied without harm.
TEST(AnsiAnimationWriter, OddIncludeFilesAreCopied) {
  TempDir dir;
  dir.write("EMPTY.ANS", "");
  std::string huge;
  for (int i = 0; i < 40000; ++i) huge += "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
  dir.write("HUGE.ANS", huge);
  std::mt19937 random(7);
  std::string garbage;
  const char pieces[] = {'\x1b', '[', ';', '=', '9', 'm', 'H', 'J', '\r', '\n', '\x07', '\x08', '\xff', 'z'};
  for (int i = 0; i < 20000; ++i) garbage += pieces[random() % std::size(pieces)];
  garbage += std::string(1000, '7');  // a parameter text far beyond the terminal's limit
  dir.write("GARBAGE.ANS", garbage);
  for (const char* name : {"EMPTY.ANS", "HUGE.ANS", "GARBAGE.ANS"}) {
    AnimatorRig rig(dir);
    rig.e().animation.includeNames[0] = name;
    rig.record({commandRecord(command::Include, 0), cellRecord(4, 4, 1, 'E')});
    rig.save(dir.dos("OUT.ANS"), VideoPreparation::Home, 80);
    EXPECT_TRUE(rig.message().starts_with("OUT.ANS saved using ")) << name << ": " << rig.message();
    EXPECT_EQ(rig.pageCell(1, 4, 4), makeCell('E', kGrey)) << name;
  }
  EXPECT_GT(dir.read("OUT.ANS").size(), 1000u);
}

TEST(AnsiAnimationWriter, FullDiskKeepsThePreviousFile) {
  TempDir dir;
  dir.write("FULL.ANS", "the old animation");
  AnimatorRig rig(dir);
  std::vector<AnimationRecord> records;
  for (int row = 1; row <= 23; ++row)
    for (int column = 1; column <= 80; ++column)
      records.push_back(cellRecord(column, row, 1, static_cast<std::uint8_t>('A' + column % 26),
                                   static_cast<Attribute>(row * 5 + column)));
  rig.record(records);
  {
    FileSizeLimit limit(64);
    rig.save(dir.dos("FULL.ANS"), VideoPreparation::Clear, kLongestLineLimit);
  }
  EXPECT_TRUE(rig.message().ends_with(" error while saving FULL.ANS")) << rig.message();
  EXPECT_EQ(dir.read("FULL.ANS"), "the old animation");
  // The walk stopped early; the editor's pages still hold the last cell.
  EXPECT_EQ(rig.pageCell(1, 80, 23), makeCell('A' + 80 % 26, static_cast<Attribute>(23 * 5 + 80)));
}

// Through the real editor: Alt-S in Animator mode offers Ansi and writes the recording.
TEST(AnsiAnimationWriter, SaveCommandWritesTheRecording) {
  TempDir dir;
  AnimatorRig rig(dir, "A<Enter><Enter><Enter>ANIM<Enter>");
  rig.record({cellRecord(2, 1, 1, 'H'), cellRecord(3, 1, 1, 'i')});
  saveCommand(rig.e(), 1, 1, kColumns, editRows(rig.e().area), false);
  EXPECT_EQ(rig.message(), "ANIM.ANS saved using 1 lines.");
  EXPECT_EQ(dir.read("ANIM.ANS"), kClearStart + E("^[C^[0mHi") + kEnd);
}

// The animation's picture at a place once every record is drawn: the current page, or
// with layers the first cell that is not a blank on black.
std::uint16_t animationCell(const test::EditorRig& rig, int column, int row) {
  const PageStore& pages = rig.editor->pages;
  if (!pages.layersShown) return rig.pageCell(pages.currentPage, column, row);
  for (int page = pages.currentPage; page < pages.pageCount; ++page)
    if (!isTransparentBlank(rig.pageCell(page, column, row))) return rig.pageCell(page, column, row);
  return rig.pageCell(pages.pageCount, column, row);
}

// Seeded random recordings, saved with every kind of answer, draw the picture the save
// left in the pages when loaded back by the ANSI reader, and when played on a VT-style
// terminal, which holds the wrap after column 80 and prints no control glyphs.
TEST(AnsiAnimationWriter, RandomRecordingsLoadBackAsTheirPictures) {
  TempDir dir;
  std::mt19937 random(20261216);
  const std::uint8_t characters[] = {'a', 'B', ' ', ' ', 0, 255, 1, 7, 9, 10, 13, 26, 27, 176, 219, '[', '~'};
  const int lineLengths[] = {kNoLineLimit, kLongestLineLimit, 40, 33};
  const VideoPreparation preparations[] = {VideoPreparation::Clear, VideoPreparation::Home, VideoPreparation::None};
  for (int round = 0; round < 24; ++round) {
    AnimatorRig rig(dir);
    Editor& e = rig.e();
    ASSERT_GE(e.pages.pageCount, 3);
    e.pages.layersShown = random() % 2 == 0;
    e.pages.currentPage = 1 + static_cast<int>(random() % 2);
    const VideoPreparation preparation = preparations[round % 3];
    std::vector<AnimationRecord> records;
    // With None the drawing starts on the line below the cursor: the reader's cursor
    // stands on row 1, so a first cell on row 2 lands where it belongs.
    if (preparation == VideoPreparation::None) records.push_back(movement(1, 2, e.pages.currentPage));
    const int count = 50 + static_cast<int>(random() % 600);
    int column = 1 + static_cast<int>(random() % 80), row = 1 + static_cast<int>(random() % 23);
    for (int i = 0; i < count; ++i) {
      // Mostly runs along a row, sometimes a jump anywhere.
      if (random() % 4 == 0) {
        // Often to the end of a row, so that many cells go into column 80.
        column = random() % 3 == 0 ? kColumns - static_cast<int>(random() % 2) : 1 + static_cast<int>(random() % 80);
        row = 1 + static_cast<int>(random() % 23);
      } else if (++column > kColumns) {
        column = 1;
        row = row % 23 + 1;
      }
      const int page = 1 + static_cast<int>(random() % 3);
      switch (random() % 12) {
        case 0:
          records.push_back(movement(column, row, page));
          break;
        case 1:
          records.push_back(commandRecord(random() % 2 ? command::Marker : command::TimedPause, 0));
          break;
        default: {
          const std::uint8_t character = characters[random() % std::size(characters)];
          const auto attribute = static_cast<Attribute>(random() % 3 ? random() & 0x8F : random() & 0xFF);
          records.push_back(cellRecord(column, row, page, character, attribute));
        }
      }
    }
    rig.record(records);
    const int lineLength = lineLengths[random() % std::size(lineLengths)];
    const int speed = random() % 4 == 0 ? 1 : 0;
    rig.save(dir.dos("RANDOM.ANS"), preparation, lineLength, speed);
    ASSERT_TRUE(rig.message().starts_with("RANDOM.ANS saved using ")) << rig.message();

    // The pages hold every record's cell.
    std::vector<Page> expected(static_cast<std::size_t>(e.pages.pageCount));
    for (Page& page : expected) fillWords(page.data(), kColumns * kRows, eraseCell(e.colours), 2);
    for (const AnimationRecord& r : records) {
      if (!isCellRecord(r) || r.what == 0) continue;
      Page& page = expected[static_cast<std::size_t>(wherePage(r.where) - 1)];
      page[cellOffset(whereColumn(r.where), whereRow(r.where))] = r.what & 0xFF;
      page[cellOffset(whereColumn(r.where), whereRow(r.where)) + 1] = r.what >> 8;
    }
    for (int page = 1; page <= e.pages.pageCount; ++page)
      ASSERT_EQ(pageImage(e.pages, page), expected[static_cast<std::size_t>(page - 1)]) << "round " << round;

    test::EditorRig loader("");
    ASSERT_TRUE(loader.platform->files.changeDirectory(dir.dos("")));
    loadFile(loader.e(), dir.dos("RANDOM.ANS"), "Load Screen", true);
    ASSERT_TRUE(loader.e().ui.message.pendingMessage.starts_with("RANDOM.ANS Loaded"));
#ifdef VX_HAVE_VTERM
    test::VtTerminal vt;
    vt.play(dir.read("RANDOM.ANS"));
#endif
    // Without absolute positions a control glyph in column 80 is written as its blank.
    const bool lastColumnGlyphsBlank = preparation == VideoPreparation::None;
    for (int y = 1; y <= kNormalEditRows; ++y) {
      for (int x = 1; x <= kColumns; ++x) {
        const std::uint16_t shown = animationCell(rig, x, y);
        const std::uint16_t loaded = loader.pageCell(1, x, y);
        const std::string where = "round " + std::to_string(round) + " cell " + std::to_string(x) + "," +
                                  std::to_string(y) + " shows " + std::to_string(shown) + " (layers " +
                                  std::to_string(e.pages.layersShown) + ", page " +
                                  std::to_string(e.pages.currentPage) + ", preparation " +
                                  std::to_string(static_cast<int>(preparation)) + ", line length " +
                                  std::to_string(lineLength) + ")";
        ASSERT_TRUE(test::showsAsWritten(shown, loaded, x == kColumns && lastColumnGlyphsBlank))
            << where << ", loaded " << loaded;
#ifdef VX_HAVE_VTERM
        ASSERT_TRUE(test::showsAsWritten(shown, vt.cell(x, y), true)) << where << ", VT-style terminal " << vt.cell(x, y);
#endif
      }
    }
  }
}

}  // namespace
}  // namespace vx

#include "formats/ansi_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "picture/animation_buffer.h"
#include "picture/animation_record.h"
#include "picture/ansi_interpreter.h"
#include "settings/memory_budget.h"

namespace vx {
namespace {

constexpr int kPage = 3;
constexpr Attribute kGrey = 7;

AnimationRecord cell(int column, int row, char character, Attribute attribute = kGrey) {
  return {cellWhere(column, row, kPage), makeCell(static_cast<std::uint8_t>(character), attribute)};
}
AnimationRecord move(int column, int row) { return {cellWhere(column, row, kPage), 0}; }

// One editor's worth of what a load touches.
struct Load {
  Page screen{};
  AnsiInterpreter terminal;
  AnimationBuffer animation;
  AnsiReadSetup setup;
  AnsiReadResult result;
  int bells = 0;

  explicit Load(int capacity = 500) : animation(makeAnimationBuffer(capacity)) {
    setup.forEditing = true;
    setup.currentPage = kPage;
    setup.animation = &animation;
    setup.bell = [this] { ++bells; };
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;
  Load& read(const std::string& file) {
    result = readAnsi(screen, terminal, setup,
                      std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    return *this;
  }
  std::vector<AnimationRecord> records() const {
    return {animation.records.begin(), animation.records.begin() + result.entryIndex};
  }
  std::uint8_t charAt(int column, int row) const { return screen[cellOffset(column, row)]; }
  Attribute attributeAt(int column, int row) const { return screen[cellOffset(column, row) + 1]; }
  std::string rowText(int row, int width) const {
    std::string text;
    for (int column = 1; column <= width; ++column) text += static_cast<char>(charAt(column, row));
    return text;
  }
};

std::string esc(const std::string& rest) { return "\x1b" + rest; }

struct RecordingCase {
  const char* name;
  std::string file;
  std::vector<AnimationRecord> records;
  bool animationMode;
};

TEST(AnsiReader, Recording) {
  const RecordingCase cases[] = {
      {"a picture records its cells in order", "AB\r\nC", {cell(1, 1, 'A'), cell(2, 1, 'B'), cell(1, 2, 'C')}, false},
      {"a backspaced cell keeps one record, holding the last character", "A\bB", {cell(1, 1, 'B')}, false},
      {"a blank stepped back over is undone", "AB \b", {cell(1, 1, 'A'), cell(2, 1, 'B')}, false},
      {"the blank before a control character gives way to it", "A " + esc("[D") + "\x01",
       {cell(1, 1, 'A'), cell(2, 1, '\x01')}, false},
      {"the blank before a control character that draws nothing is dropped", "A " + esc("[D") + "\r",
       {cell(1, 1, 'A')}, false},
      {"a skip to the right records nothing", "A" + esc("[C") + "B", {cell(1, 1, 'A'), cell(3, 1, 'B')}, false},
      {"positioning at the next line start is a line end", "A" + esc("[2;1H") + "B",
       {cell(1, 1, 'A'), cell(1, 2, 'B')}, false},
      {"a plain cursor-up does not switch", "A" + esc("[2;1H") + "B" + esc("[A") + "C",
       {cell(1, 1, 'A'), cell(1, 2, 'B'), cell(2, 1, 'C')}, false},
      {"a colour change is recorded with the cell", esc("[1;31m") + "A", {cell(1, 1, 'A', 0x0C)}, false},
      {"an absolute move switches Animator mode on, itself unrecorded", "A" + esc("[5;10H") + "B" + esc("[3A"),
       {cell(1, 1, 'A'), cell(10, 5, 'B'), move(11, 2)}, true},
      {"drawing where the cursor was recorded replaces the movement record",
       "A" + esc("[5;10H") + "B" + esc("[3A") + "C", {cell(1, 1, 'A'), cell(10, 5, 'B'), cell(11, 2, 'C')}, true},
      {"moves right are movement records in Animator mode", esc("[2B") + "A" + esc("[4C"),
       {cell(1, 3, 'A'), move(6, 3)}, true},
      {"the closing move of a 25-row picture switches", "AB" + esc("[255D"), {cell(1, 1, 'A'), cell(2, 1, 'B')}, true},
      {"a move that goes nowhere does not switch", esc("[255D") + "A", {cell(1, 1, 'A')}, false},
      {"an unknown sequence is recorded as the text it shows", esc("[5Z") + "A",
       {cell(1, 1, 27), cell(2, 1, '['), cell(3, 1, '5'), cell(4, 1, 'Z'), cell(5, 1, 'A')}, false},
      {"so is a lone ESC", "\x1bQ" + esc("\x1b[C") + "A", {cell(1, 1, 27), cell(2, 1, 'Q'), cell(3, 1, 27), cell(5, 1, 'A')},
       false},
      {"a blank typed over a recorded cell stays, or the cell would come back",
       esc("[5;10HX") + esc("[5;10H") + " \b" + esc("[1;1Hok"),
       {cell(10, 5, 'X'), cell(10, 5, ' '), cell(1, 1, 'o'), cell(2, 1, 'k')}, true},
      {"the same with the editor's own step back", esc("[5;10HX") + esc("[5;10H") + " " + esc("[D") + "\r",
       {cell(10, 5, 'X'), cell(10, 5, ' ')}, true},
      {"a blank in colour stepped back over stays", esc("[44m") + " \b", {cell(1, 1, ' ', 0x17)}, false},
      {"erasing a line records the recorded cells it blanked", "ABC" + esc("[1;2H") + esc("[K"),
       {cell(1, 1, 'A'), cell(2, 1, 'B'), cell(3, 1, 'C'), cell(2, 1, ' '), cell(3, 1, ' ')}, true},
      {"erasing blank cells records nothing", "A" + esc("[K") + esc("[J"), {cell(1, 1, 'A')}, false},
      {"erasing up to the cursor", "AB\r\nCD" + esc("[1J"),
       {cell(1, 1, 'A'), cell(2, 1, 'B'), cell(1, 2, 'C'), cell(2, 2, 'D'), cell(1, 1, ' '), cell(2, 1, ' '),
        cell(1, 2, ' '), cell(2, 2, ' ')},
       false},
      {"a private mode and a hyperlink record nothing", esc("[?25l") + esc("]8;;u\a") + "A", {cell(1, 1, 'A')}, false},
  };
  for (const RecordingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load load;
    load.read(c.file);
    EXPECT_EQ(load.records(), c.records);
    EXPECT_EQ(load.animation.animationMode, c.animationMode);
    // The load's records are the whole recording; dropping them after a picture is
    // the load command's call.
    EXPECT_EQ(load.animation.used, load.result.entryIndex);
    EXPECT_EQ(load.animation.limit, load.result.entryIndex);
  }
}

TEST(AnsiReader, ClearScreenDoesNotWipeTheLoad) {
  Load load;
  load.read(esc("[2J") + "X");
  EXPECT_EQ(load.charAt(1, 1), 'X');
  EXPECT_EQ(load.terminal.row, 1);
  EXPECT_FALSE(load.animation.animationMode);

  Load later;
  later.read("ABC\r\nDE" + esc("[2J") + "F");
  EXPECT_EQ(later.rowText(1, 3), "ABF");  // up two rows from row 2 is held at the top
  EXPECT_EQ(later.rowText(2, 2), "DE");
  EXPECT_EQ(later.terminal.row, 1);
}

TEST(AnsiReader, TabsLoadAsIfAbsent) {
  Load withTabs, without;
  withTabs.read("\tA\tB\r\n\t" + esc("[1;31m") + "C");
  without.read("AB\r\n" + esc("[1;31m") + "C");
  EXPECT_EQ(withTabs.screen, without.screen);
  EXPECT_EQ(withTabs.records(), without.records());
}

TEST(AnsiReader, ReadingEnds) {
  std::string lines;
  for (int i = 1; i <= 26; ++i) {
    lines += 'L';
    lines += std::to_string(i);
    lines += "\r\n";
  }
  Load tall;
  tall.read(lines);
  EXPECT_EQ(tall.rowText(1, 2), "L1");  // nothing scrolled
  EXPECT_EQ(tall.rowText(25, 3), "L25");
  EXPECT_EQ(tall.result.bytesRead, lines.find("L26"));  // up to the line feed of line 25

  Load wide(kMostAnimationRecords);
  wide.read(std::string(2100, 'x'));
  EXPECT_EQ(wide.result.bytesRead, 2000u);  // the 2000th character stops it, undrawn
  EXPECT_EQ(wide.charAt(79, 25), 'x');
  EXPECT_EQ(wide.charAt(80, 25), ' ');
  EXPECT_EQ(wide.charAt(1, 1), 'x');
  EXPECT_EQ(wide.result.entryIndex, 1999);

  Load ctrlZ;
  ctrlZ.read("AB\x1a" "CD");
  EXPECT_EQ(ctrlZ.result.bytesRead, 3u);
  EXPECT_EQ(ctrlZ.rowText(1, 4), "AB  ");
}

TEST(AnsiReader, BottomRightCellStopsOnlyWhatWouldDrawThere) {
  const std::string corner = esc("[25;80H");
  struct Case {
    std::string tail;
    bool stopsAtLastByte;
    Attribute attribute;
  } cases[] = {
      {esc("[1;31mX"), true, 0x0C},  // the colour applies, the X is not drawn
      {esc("[Z"), true, kGrey},      // would show as text
      {esc("A"), true, kGrey},       // would show the ESC
      {"\r", true, kGrey},
      {esc("[10D") + "X", false, kGrey},  // moved away first
      {esc("[?25lX"), true, kGrey},       // a private mode draws nothing
      {esc("[?5ZX"), true, kGrey},        // whatever its final
      {esc("]8;;u") + "\a" + "X", true, kGrey},
      {esc("]0;t") + esc("\\") + "X", true, kGrey},
      {esc("[1;255;255;255tX"), true, 0x0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    Load load;
    load.read(corner + c.tail + "more");
    const std::size_t stop = corner.size() + c.tail.size();
    EXPECT_EQ(load.result.bytesRead, c.stopsAtLastByte ? stop : stop + 4);
    EXPECT_EQ(load.charAt(80, 25), ' ');
    EXPECT_EQ(load.terminal.attribute, c.attribute);
  }
}

TEST(AnsiReader, ErasingInColourIsRecorded) {
  Load load;
  load.read("A" + esc("[44m") + esc("[K") + esc("[5;1H"));
  ASSERT_EQ(load.result.entryIndex, 1 + 79);
  EXPECT_EQ(load.records()[1], cell(2, 1, ' ', 0x17));
  EXPECT_EQ(load.records()[79], cell(80, 1, ' ', 0x17));
}

// A file with no CR before its end came from a system whose lines end in LF alone.
TEST(AnsiReader, UnixLineEnds) {
  struct Case {
    const char* name;
    std::string file;
    int column, row;  // where "Z" lands
  } cases[] = {
      {"LF alone starts a line", "AB\nCD\nZ", 1, 3},
      {"a CR anywhere keeps LF as it is", "AB\nCD\r\nZ", 1, 3},
      {"a CR anywhere keeps LF as it is, even later", "AB\nZ\r", 3, 2},
      {"a CR after the end mark does not count", "AB\nZ\x1a\r", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load load;
    load.read(c.file);
    EXPECT_EQ(load.charAt(c.column, c.row), 'Z');
    EXPECT_EQ(load.result.bytesRead, c.file.find('\x1a') == std::string::npos ? c.file.size() : c.file.find('\x1a') + 1);
    EXPECT_FALSE(load.animation.animationMode);
  }
  // Reading stops at the LF that ends row 25 all the same.
  std::string tall;
  for (int i = 1; i <= 30; ++i) tall += "L" + std::to_string(i) + "\n";
  Load load;
  load.read(tall);
  EXPECT_EQ(load.rowText(25, 3), "L25");
  EXPECT_EQ(load.result.bytesRead, tall.find("L26"));
}

TEST(AnsiReader, PreparesTheScreenWithTheEditorsColours) {
  Load load;
  load.setup.currentForeground = 14 + 16;  // blinking yellow
  load.setup.currentBackground = 1;
  load.setup.effectiveClearBackground = 4;
  load.screen.fill('#');
  load.read("A");
  EXPECT_EQ(load.charAt(1, 1), 'A');
  EXPECT_EQ(load.attributeAt(1, 1), 0x9E);
  EXPECT_EQ(load.charAt(2, 1), ' ');
  EXPECT_EQ(load.attributeAt(2, 1), 0xCE);
  EXPECT_EQ(load.attributeAt(80, 25), 0xCE);
}

TEST(AnsiReader, CapacityStopsRecordingButNotDrawing) {
  Load small(3);
  small.read("ABCDE" + esc("[5;5H") + "F");
  EXPECT_EQ(small.rowText(1, 5), "ABCDE");
  EXPECT_EQ(small.charAt(5, 5), 'F');
  EXPECT_EQ(small.result.entryIndex, 3);
  EXPECT_EQ(small.records(), (std::vector{cell(1, 1, 'A'), cell(2, 1, 'B'), cell(3, 1, 'C')}));
  EXPECT_TRUE(small.animation.animationMode);

  // Without memory for a recording nothing is recorded and the mode cannot start.
  Load none(0);
  none.read("AB" + esc("[5;10H") + "C");
  EXPECT_EQ(none.result.entryIndex, 0);
  EXPECT_FALSE(none.animation.animationMode);
  EXPECT_EQ(none.charAt(10, 5), 'C');
}

TEST(AnsiReader, ViewingRecordsNothing) {
  Load view;
  view.setup.forEditing = false;
  std::string text = "A";
  text += esc("[5;10H");
  view.read(text + "B");
  EXPECT_EQ(view.result.entryIndex, 0);
  EXPECT_FALSE(view.animation.animationMode);
  EXPECT_TRUE(view.animation.records.empty());
  EXPECT_EQ(view.charAt(10, 5), 'B');
}

// An Animator recording of two cells and a key pause, the pause at the limit, and one
// cell after the limit; the file appended to it or not.
void prepareRecording(Load& load, bool append) {
  load.animation.animationMode = true;
  ensureRoom(load.animation, 4);
  load.animation.records[0] = cell(1, 1, 'x');
  load.animation.records[1] = cell(2, 1, 'y');
  load.animation.records[2] = {0x0108, 0};
  load.animation.records.back() = cell(3, 1, 'z');
  load.animation.limit = 3;
  load.animation.used = 4;
  load.setup.append = append;
}

TEST(AnsiReader, AppendsOntoARecordingOnlyWhenAskedTo) {
  const AnimationRecord pause{0x0108, 0};
  Load yes;
  prepareRecording(yes, true);
  EXPECT_TRUE(ansiLoadMayAppend(yes.animation));
  yes.read("A" + esc("[2;1H"));
  EXPECT_EQ(yes.result.entryIndex, 5);
  EXPECT_EQ(yes.records(), (std::vector{cell(1, 1, 'x'), cell(2, 1, 'y'), pause, cell(1, 1, 'A'), move(1, 2)}));
  EXPECT_EQ(yes.animation.used, 5);  // what lay after the limit is gone

  Load no;
  prepareRecording(no, false);
  no.read("A");
  EXPECT_EQ(no.records(), std::vector{cell(1, 1, 'A')});
  EXPECT_EQ(no.animation.used, 1);

  // A file that starts by stepping back cannot undo the recording it is appended to.
  Load stepBack;
  prepareRecording(stepBack, true);
  stepBack.read("\bA");
  EXPECT_EQ(stepBack.records(), (std::vector{cell(1, 1, 'x'), cell(2, 1, 'y'), pause, cell(1, 1, 'A')}));

  // Nothing to append to: the file starts the recording, whatever the answer.
  Load fresh;
  prepareRecording(fresh, true);
  fresh.animation.used = fresh.animation.limit = 0;
  EXPECT_FALSE(ansiLoadMayAppend(fresh.animation));
  fresh.read("A");
  EXPECT_EQ(fresh.result.entryIndex, 1);
}

TEST(AnsiReader, ChunkedReadingMatchesWholeFile) {
  for (const std::string& file : {"AB" + esc("[1;3") + "3mCD" + esc("[5;10H") + "E\r\nF" + esc("[2J") + "G",
                                  std::string("AB\nCD") + std::string(5000, 'x') + "\n" + esc("[K") + "E\r",
                                  std::string("AB\nCD") + std::string(5000, 'x') + "\nE"}) {
    Load whole;
    whole.read(file);
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4000}}) {
      SCOPED_TRACE(testing::Message() << file.size() << " bytes in chunks of " << chunk);
      Load chunked;
      std::size_t at = 0;
      chunked.result = readAnsi(chunked.screen, chunked.terminal, chunked.setup, [&](std::uint8_t* buffer, std::size_t size) {
        const std::size_t n = std::min({chunk, size, file.size() - at});
        std::copy_n(file.data() + at, n, buffer);
        at += n;
        return n;
      });
      EXPECT_EQ(chunked.screen, whole.screen);
      EXPECT_EQ(chunked.records(), whole.records());
      EXPECT_EQ(chunked.result.bytesRead, whole.result.bytesRead);
    }
  }

  // A read error part way keeps what was drawn.
  Load failing;
  int calls = 0;
  failing.result = readAnsi(failing.screen, failing.terminal, failing.setup, [&](std::uint8_t* buffer, std::size_t) {
    if (calls++ > 0) return std::size_t{0};
    buffer[0] = 'Q';
    return std::size_t{1};
  });
  EXPECT_EQ(failing.charAt(1, 1), 'Q');
  EXPECT_EQ(failing.result.entryIndex, 1);
}

// The pieces of the random streams below: what the reader's patterns and stops, and
// the interpreter's writes, are about.
const std::vector<std::string>& streamPieces() {
  static const std::vector<std::string> pieces = {
      " ", "x", "hello", "\x01", "\b", "\t", "\r", "\n", "\x1b", "[", "D", "C", "A", "J", "2",
      esc("[D"), " " + esc("[D") + "\x01", esc("[2J"), esc("[C"), esc("[1C"), esc("[5;10H"), esc("[A"),
      esc("[3A"), esc("[m"), esc("[0m"), esc("[1;33;44m"), esc("[8m"), "\0", esc("[25;79H"), esc("[80C"),
      esc("[s"), esc("[u"), esc("[K"), "\x1b\x1b[", esc("[255D"), esc("[7m"), esc("[5Z"), esc("[1;"),
      esc("[1J"), esc("[44m"), esc("[?25l"), esc("[?5Z"), "?", "]", esc("]8;;u\a"), esc("]0;t"), esc("\\"),
      esc("[38;5;9m"), esc("[1;2;3;4t"),
      // Black on black: a NUL then draws a cell that records as a mere cursor move.
      esc("[30;40m"), std::string(1, '\0') + "ab" + std::string(2, '\0'),
      // A long run of glyphs, which may fill the recording halfway.
      std::string(57, '#') + "abcdefghij"};
  return pieces;
}

// A whole load takes runs of bytes at once where nothing needs a byte-by-byte look; fed
// one byte at a time the same streams must draw, record and stop exactly alike. The
// streams are made of the pieces the reader's patterns and stops are about.
TEST(AnsiReader, WholeLoadsMatchByteByByteReading) {
  const std::vector<std::string>& pieces = streamPieces();
  std::mt19937 rng(20261216);
  for (int stream = 0; stream < 400; ++stream) {
    std::string file;
    const int length = static_cast<int>(rng() % 600);
    for (int i = 0; i < length; ++i) file += pieces[rng() % pieces.size()];
    if (rng() % 4 == 0) file += "\x1a" + file;  // the end-of-file mark ends reading
    const std::uint16_t capacity = rng() % 3 == 0 ? 40 : 500;
    SCOPED_TRACE(testing::Message() << "stream " << stream);

    Load whole(capacity);
    whole.read(file);

    // The same start (an empty file does the preparation), then byte by byte.
    Load bytes(capacity);
    bytes.read("");
    AnsiReader reader{bytes.screen, bytes.terminal, &bytes.animation, kPage};
    reader.unixLineEnds = hasUnixLineEnds(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    bytes.terminal.bellAllowance = kAnsiBellsPerLoad;
    std::size_t read = 0;
    for (char c : file) {
      ++read;
      if (!readAnsiByte(reader, static_cast<std::uint8_t>(c))) break;
    }
    bytes.result.entryIndex = bytes.animation.limit;

    ASSERT_EQ(whole.result.bytesRead, read);
    ASSERT_EQ(whole.screen, bytes.screen);
    ASSERT_EQ(whole.records(), bytes.records());
    ASSERT_EQ(whole.animation.animationMode, bytes.animation.animationMode);
    ASSERT_EQ(whole.terminal.column, bytes.terminal.column);
    ASSERT_EQ(whole.terminal.row, bytes.terminal.row);
  }
}

// After an erasure or a sequence shown as text the reader looks only at the span the
// interpreter says it wrote: every cell any byte changes must lie inside it, wherever
// the cursor stands and whatever scrolls.
TEST(AnsiReader, TheChangedSpanHoldsEveryCellAByteChanges) {
  const std::vector<std::string>& pieces = streamPieces();
  std::mt19937 rng(20261217);
  for (int stream = 0; stream < 200; ++stream) {
    // Random cells, so that an erasure always changes something.
    Page picture;
    for (auto& b : picture) b = static_cast<std::uint8_t>(rng());
    AnsiInterpreter terminal;
    terminal.reset(static_cast<int>(rng() % 32), static_cast<int>(rng() % 8));
    std::string file;
    for (int i = static_cast<int>(rng() % 300); i > 0; --i) file += pieces[rng() % pieces.size()];
    SCOPED_TRACE(testing::Message() << "stream " << stream);
    for (std::size_t i = 0; i < file.size(); ++i) {
      const Page before = picture;
      terminal.forgetChanges();
      terminal.interpretAll(picture, std::string_view(file).substr(i, 1));
      for (int at = 0; at < kPageBytes; ++at) {
        if (picture[static_cast<std::size_t>(at)] == before[static_cast<std::size_t>(at)]) continue;
        ASSERT_GE(at, terminal.changedFrom) << "byte " << i;
        ASSERT_LT(at, terminal.changedTo) << "byte " << i;
      }
    }
  }
}

TEST(AnsiReader, ABellStormDoesNotHoldTheLoadUp) {
  Load load;
  load.terminal.bellAllowance = kAnsiUnlimitedBells;
  load.read(std::string(1000, '\a') + "A");
  EXPECT_EQ(load.bells, static_cast<int>(kAnsiBellsPerLoad));
  EXPECT_EQ(load.charAt(1, 1), 'A');
  EXPECT_EQ(load.terminal.bellAllowance, kAnsiUnlimitedBells);  // given back
}

TEST(AnsiReader, EveryCorpusFileLoads) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(VX_CORPUS_DIR)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    Load edit(kMostAnimationRecords);
    edit.read(bytes);
    EXPECT_LE(edit.result.bytesRead, bytes.size());
    EXPECT_GE(edit.terminal.column, 1);
    EXPECT_LE(edit.terminal.column, kColumns);
    EXPECT_GE(edit.terminal.row, 1);
    EXPECT_LE(edit.terminal.row, kRows);
    EXPECT_LE(edit.result.entryIndex, edit.animation.capacity);
    for (const AnimationRecord& r : edit.records()) {
      ASSERT_FALSE(isCommandRecord(r));
      ASSERT_LE(whereColumn(r.where), kColumns);
      ASSERT_LE(whereRow(r.where), kRows);
      ASSERT_EQ(wherePage(r.where), kPage);
      if (isMovementRecord(r)) {
        ASSERT_TRUE(edit.animation.animationMode);
      }
    }
    // Recording never changes what is drawn.
    Load view;
    view.setup.forEditing = false;
    view.read(bytes);
    EXPECT_EQ(view.screen, edit.screen);
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace vx

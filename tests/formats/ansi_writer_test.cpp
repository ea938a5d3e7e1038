/*
 * Paints small pictures on a blank page, has writeRegion turn a region of them into ANSI or ASCII,
 * and compares the result byte for byte with expected text. The table from goldens() holds the
 * exact outputs, and one parameterised test runs it case by case through a string sink. The
 * separate tests that follow cover what a table row can't show: settings that the writer corrects,
 * regions larger than the screen, a sink that fails, output handed over in blocks, and a real file
 * made through DosFiles.
 */
#include "formats/ansi_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/dos_files.h"
#include "core/drawing_platform.h"
#include "golden_bytes.h"

namespace vx {
namespace {

// The low four bits are the foreground, bits 4 to 6 the background and bit 7 blink, so 0x17 is
// grey (7) on blue (1).
constexpr Attribute kGrey = 0x07;
constexpr Attribute kGreyOnBlue = 0x17;
constexpr Attribute kBlueBlank = 0x10;

// Text put on the screen at a place, in one attribute.
struct Paint {
  int column, row;
  std::string text;
  Attribute attribute = kGrey;
};

// Starts from grey spaces on black, so a case lists just the cells it cares about. Paints are
// applied in order, and a later one overwrites an earlier one where they overlap.
Page paintScreen(const std::vector<Paint>& paints) {
  Page picture{};
  for (int i = 0; i < kPageBytes; i += 2) {
    picture[i] = ' ';
    picture[i + 1] = kGrey;
  }
  for (const Paint& p : paints) {
    for (std::size_t i = 0; i < p.text.size(); ++i) {
      const int offset = cellOffset(p.column + static_cast<int>(i), p.row);
      picture[offset] = static_cast<std::uint8_t>(p.text[i]);
      picture[offset + 1] = p.attribute;
    }
  }
  return picture;
}

using test::E;
using test::repeat;

// Row ends that position absolutely: ESC[2H up to ESC[lastH.
std::string positionedRowEnds(int last) {
  std::string out;
  // Starts at 2 because row 1 needs no move: for last = 23 this gives 22 sequences, one for each
  // row end between 23 rows.
  for (int n = 2; n <= last; ++n) out += E("^[" + std::to_string(n) + "H");
  return out;
}

constexpr AnsiWriterSettings ansi(VideoPreparation preparation, int lineLength = kNoLineLimit, int speed = 0) {
  AnsiWriterSettings s;
  s.videoPreparation = preparation;
  s.maxLineLength = lineLength;
  s.displaySpeed = speed;
  return s;
}

constexpr SaveRegion rows(int top, int bottom) { return {1, top, kColumns, bottom}; }

struct Golden {
  // Becomes part of the test's name, so it must be unique and hold just letters, digits and
  // underscores.
  const char* name;
  std::vector<Paint> picture;
  SaveRegion region;
  AnsiWriterSettings settings;
  bool colour;
  std::string expected;
  // Counts CR LF pairs, but an ANSI file that ends without one still counts its last line:
  // BlankTwentyFiveRows expects 1 with no CR LF in it, while AsciiColumn80WrapsByItself expects 0.
  int lines;
};

const std::vector<Golden>& goldens() {
  using enum VideoPreparation;
  // Six letters in three colours that alternate: every letter needs a colour change.
  const std::vector<Paint> rainbow = {{1, 1, "a", 1}, {2, 1, "b", 2}, {3, 1, "c", 4},
                                      {4, 1, "d", 1}, {5, 1, "e", 2}, {6, 1, "f", 4}};
  // The same letters on the last row of a two-row region. There a forced break has to step up
  // first (ESC[A, then CR LF), so that the line feed comes back to row 2 instead of going below
  // the region.
  std::vector<Paint> rainbowRow2 = rainbow;
  for (Paint& p : rainbowRow2) p.row = 2;

  // In the expected texts ^ stands for the escape byte. Take Limit40None: ESC[0;34m and a make 8
  // bytes, b, c, d and e with their colours 6 each, and ESC[31m another 5, which is 37 of the 40
  // allowed. The line breaks there, ESC[A goes back up to row 1 and ESC[5C right to column 6,
  // where f belongs. Limit40Clear instead saves the place before the break with ESC[s and returns
  // to it with ESC[u. The table is built once, on the first call.
  static const std::vector<Golden> cases = {
      // Blank pages: how a file starts, ends its rows and ends.
      {"BlankClearNoLimit", {}, rows(1, 23), ansi(Clear), true,
       E("^[40m^[2J") + repeat(E("^[40m\r\n"), 22) + E("^[0m\r\n"), 23},
      {"BlankClear255", {}, rows(1, 23), ansi(Clear, 255), true,
       E("^[40m^[2J") + positionedRowEnds(23) + E("^[0m\r\n"), 1},
      {"BlankTwentyFiveRows", {}, rows(1, 25), ansi(Clear, 255), true,
       E("^[40m^[2J") + positionedRowEnds(25) + E("^[0m^[255D"), 1},
      {"BlankHome", {}, rows(1, 1), ansi(Home, 255), true, E("^[H^[0m\r\n"), 1},
      {"BlankNone", {}, rows(1, 1), ansi(None, 255), true, E("^[0m\r\n"), 1},
      {"BottomRightCellNeverWritten", {{1, 25, std::string(80, 'x')}}, rows(1, 25), ansi(Clear, 255), true,
       E("^[40m^[2J") + positionedRowEnds(25) + E("^[0m") + std::string(79, 'x') + E("^[0m^[255D"), 1},

      // Blanks: skipped while the background is unknown, spaces when few, moves when many.
      {"LeadingBlanksAtStart", {{4, 1, "X"}}, rows(1, 1), ansi(None), true, E("^[3C^[0mX^[0m\r\n"), 1},
      {"FourBlanksInARow", {{1, 1, "X    Y"}}, rows(1, 1), ansi(None), true, E("^[0mX    Y^[0m\r\n"), 1},
      {"FiveBlanksInARow", {{1, 1, "X     Y"}}, rows(1, 1), ansi(None), true, E("^[0mX^[5CY^[0m\r\n"), 1},
      {"BlackTrailOfBlueRow", {{1, 1, "X", kGreyOnBlue}, {1, 2, "Y", kGreyOnBlue}}, rows(1, 2), ansi(None), true,
       E("^[0;44mX^[40m\r\n^[44mY^[0m\r\n"), 2},
      {"BlueBlankInColumn80", {{1, 1, std::string(80, ' '), kBlueBlank}, {1, 2, "Y"}}, rows(1, 2), ansi(None), true,
       E("^[44m") + std::string(80, ' ') + E("^[0mY^[0m\r\n"), 1},

      // Colours: only what changes, and SGR 0 when bright or blink must go.
      {"BrightYellowThenGreyOnBlue", {{1, 1, "A", 0x1E}, {2, 1, "B", kGreyOnBlue}}, rows(1, 1), ansi(None), true,
       E("^[0;1;33;44mA^[0;44mB^[0m\r\n"), 1},
      {"BlinkBrightThenPlainThenBright", {{1, 1, "a", 0x8C}, {2, 1, "b", 0x04}, {3, 1, "c", 0x0C}}, rows(1, 1),
       ansi(None), true, E("^[0;1;5;31ma^[0;31mb^[1mc^[0m\r\n"), 1},

      // Characters that are not plain text. A VT-style terminal prints no control glyph,
      // so the place after the painting space is saved and put back.
      {"ControlGlyphRun", {{1, 1, "X\x01\x01\x01Y"}}, rows(1, 1), ansi(None), true,
       E("^[0mX") + repeat(E(" ^[s^[D\x01^[u"), 3) + E("Y^[0m\r\n"), 1},
      {"ControlGlyphInColumn80", {{80, 1, "\x01"}}, rows(1, 1), ansi(Clear), true,
       E("^[40m^[2J^[79C^[0m ^[;80H\x01^[2H^[0m\r\n"), 1},
      {"ControlGlyphInColumn80WithoutPositions", {{80, 1, "\x01"}}, rows(1, 1), ansi(None), true,
       E("^[79C^[0m ^[0m \r\n"), 1},
      {"NulAnd255AsBlanks", {{1, 1, "X"}, {2, 1, std::string(1, '\0')}, {3, 1, "\xff", kGreyOnBlue}, {4, 1, "Y"}},
       rows(1, 1), ansi(None), true, E("^[0mX ^[44m ^[40mY^[0m\r\n"), 1},
      {"LineFeedCellAsBlank", {{1, 1, "X\nY"}}, rows(1, 1), ansi(None), true, E("^[0mX Y^[0m\r\n"), 1},
      {"EscapeGlyphBeforeBracket", {{1, 1, "X\x1b["}}, rows(1, 1), ansi(None), true,
       E("^[0mX ^[s^[D^^[u[^[0m\r\n"), 1},

      // After column 80 a VT-style terminal still stands on that row: what comes next
      // prints, or positions absolutely, or a blank there is printed first.
      {"BlanksAfterColumn80", {{80, 1, "X"}, {10, 2, "Y"}}, rows(1, 2), ansi(Clear, 255), true,
       E("^[40m^[2J^[79C^[0mX^[2;10HY^[0m\r\n"), 1},
      {"BlanksAfterColumn80WithoutPositions", {{80, 1, "X"}, {10, 2, "Y"}}, rows(1, 2), ansi(None), true,
       E("^[79C^[0mX ^[8CY^[0m\r\n"), 1},
      {"BlankRowAfterColumn80", {{80, 1, "X"}, {1, 3, "Z"}}, rows(1, 3), ansi(Clear), true,
       E("^[40m^[2J^[79C^[0mX^[2H\r\nZ^[0m\r\n"), 2},
      {"BlankRowAfterColumn80WithoutPositions", {{80, 1, "X"}, {1, 3, "Z"}}, rows(1, 3), ansi(None), true,
       E("^[79C^[0mX \r\nZ^[0m\r\n"), 2},
      {"EndAfterColumn80", {{80, 1, "X"}}, rows(1, 1), ansi(Home, 255), true, E("^[H^[79C^[0mX^[2H^[0m\r\n"), 1},
      {"EndAfterColumn80WithoutPositions", {{80, 1, "X"}}, rows(1, 1), ansi(None, 255), true,
       E("^[79C^[0mX^[0m \r\n"), 1},

      // Display speed: filler after every character.
      {"SpeedTwo", {{1, 1, "X"}}, rows(1, 1), ansi(None, kNoLineLimit, 2), true, E("^[0mX^[s^[s^[0m\r\n"), 1},

      // Forced line breaks.
      {"Limit40None", rainbow, rows(1, 2), ansi(None, 40), true,
       E("^[0;34ma^[32mb^[31mc^[34md^[32me^[31m\r\n^[A^[5Cf\r\n^[0m\r\n"), 3},
      {"Limit40Clear", rainbow, rows(1, 2), ansi(Clear, 40), true,
       E("^[40m^[2J^[0;34ma^[32mb^[31mc^[34md^[s\r\n^[u^[32me^[31mf^[2H^[0m\r\n"), 2},
      {"Limit40OnBottomRow", rainbowRow2, rows(1, 2), ansi(None, 40), true,
       E("^[40m\r\n^[0;34ma^[32mb^[31mc^[34md^[32me^[31m^[A\r\n^[5Cf^[0m\r\n"), 3},
      // A one-row region has no row above it to step up to: it breaks like any other row.
      {"Limit40SingleRow", rainbow, rows(1, 1), ansi(None, 40), true,
       E("^[0;34ma^[32mb^[31mc^[34md^[32me^[31m\r\n^[A^[5Cf^[0m\r\n"), 2},
      {"Limit32OnBlue", {{1, 1, "a", 0x12}, {2, 1, "b", 0x14}, {3, 1, "c", 0x12}, {4, 1, "d", 0x14}, {5, 1, "e", 0x12}},
       rows(1, 2), ansi(None, 32), true,
       E("^[0;32;44ma^[31mb^[32mc^[40m\r\n^[A^[3C^[44m^[31md^[32me^[40m\r\n^[44m^[0m\r\n"), 3},

      // ASCII: characters only, no sequences, no end-of-file bytes.
      {"AsciiFirstRowOnly", {{1, 1, "AB"}}, rows(1, 23), ansi(Clear), false, "AB" + repeat("\r\n", 22), 22},
      {"AsciiColumn80WrapsByItself", {{80, 1, "Z"}, {1, 2, "Q"}}, rows(1, 2), ansi(Clear), false,
       std::string(79, ' ') + "ZQ", 0},
      {"AsciiIgnoresColours", {{1, 1, "a", 0x1E}, {2, 1, "b", kGreyOnBlue}, {3, 1, "        ", kBlueBlank}, {1, 2, "c"}},
       rows(1, 2), ansi(Clear), false, "ab\r\nc", 1},
      {"AsciiControlCodes", {{1, 1, std::string("X\nY\x1b[\x01\0", 7)}}, rows(1, 1), ansi(Clear), false,
       "X Y [\x01", 0},
  };
  return cases;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Golden. Without it a failing case would be printed as a dump of the struct's raw bytes.
void PrintTo(const Golden& g, std::ostream* out) { *out << g.name; }

class AnsiWriterGolden : public testing::TestWithParam<Golden> {};

TEST_P(AnsiWriterGolden, WritesExactBytes) {
  const Golden& g = GetParam();
  const Page picture = paintScreen(g.picture);
  std::string out;
  // A copy, because writeRegion may change the settings it is given (it resets a bad speed) and
  // the parameter is const.
  AnsiWriterSettings settings = g.settings;
  AnsiWriteResult result = writeRegion(picture, stringSink(out), settings, g.region, g.colour);
  EXPECT_EQ(out, g.expected);
  EXPECT_EQ(result.linesWritten, g.lines);
  EXPECT_EQ(result.saveErrorCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnsiWriterGolden, testing::ValuesIn(goldens()),
                         [](const testing::TestParamInfo<Golden>& info) { return info.param.name; });

TEST(AnsiWriter, SpeedOutsideItsRangeCountsAsZeroAndIsReset) {
  const Page picture = paintScreen({{1, 1, "X"}});
  // One below zero, then 51 and a far larger value. Speed 2 would put two ESC[s after the X, as
  // SpeedTwo shows; here the output must have none.
  for (int speed : {-1, 51, 999}) {
    std::string out;
    AnsiWriterSettings settings = ansi(VideoPreparation::None, kNoLineLimit, speed);
    writeRegion(picture, stringSink(out), settings, rows(1, 1), true);
    EXPECT_EQ(out, E("^[0mX^[0m\r\n")) << speed;
    EXPECT_EQ(settings.displaySpeed, 0) << speed;
  }
}

TEST(AnsiWriter, RegionIsKeptOnTheScreen) {
  const Page picture = paintScreen({{1, 1, "top left"}, {73, 25, "corner"}});
  AnsiWriterSettings settings;
  std::string whole;
  writeRegion(picture, stringSink(whole), settings, rows(1, 25), true);
  std::string oversized;
  // Every edge lies outside the page: -3 and 0 have to become 1, 200 has to become 80 and 40 has
  // to become 25, which is rows(1, 25) again.
  writeRegion(picture, stringSink(oversized), settings, {-3, 0, 200, 40}, true);
  EXPECT_EQ(oversized, whole);
}

// A page whose output runs well past the output buffer, so the sink sees it in blocks.
Page busyPage() {
  Page picture{};
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const int offset = cellOffset(column, row);
      picture[offset] = static_cast<std::uint8_t>('A' + (column + row) % 26);
      // The attribute moves on by 7 from one column to the next (modulo 128), so neighbours differ
      // and need a colour change between them. Row 1 starts with 10, 17, 24. The mask keeps the
      // blink bit clear.
      picture[offset + 1] = static_cast<Attribute>((column * 7 + row * 3) & 0x7F);
    }
  }
  return picture;
}

TEST(AnsiWriter, KeepsTheFirstErrorAndStopsWriting) {
  const Page picture = busyPage();
  std::vector<std::size_t> blocks;
  const ByteSink failingSecondBlock = [&](std::string_view bytes) {
    blocks.push_back(bytes.size());
    return blocks.size() == 2 ? dos::DiskFull : dos::Ok;
  };
  // Speed 5 adds filler after every character to make the output long enough for a second block;
  // without one the failure would never occur.
  AnsiWriterSettings settings = ansi(VideoPreparation::Clear, 255, 5);
  AnsiWriteResult result = writeRegion(picture, failingSecondBlock, settings, rows(1, 23), true);
  EXPECT_EQ(result.saveErrorCode, dos::DiskFull);
  ASSERT_EQ(blocks.size(), 2u) << "nothing may be written after the failure";
  // The first block is handed over once the buffer has filled. It may be larger than
  // kAnsiOutputBuffer, but not smaller.
  EXPECT_GE(blocks[0], kAnsiOutputBuffer);
}

TEST(AnsiWriter, OutputIsTheSameWhateverTheBlocks) {
  const Page picture = busyPage();
  AnsiWriterSettings settings = ansi(VideoPreparation::Clear, 80, 2);
  std::string whole;
  writeRegion(picture, stringSink(whole), settings, rows(1, 23), true);
  std::string joined;
  std::size_t calls = 0;
  const ByteSink counting = [&](std::string_view bytes) {
    ++calls;
    joined.append(bytes);
    return dos::Ok;
  };
  writeRegion(picture, counting, settings, rows(1, 23), true);
  EXPECT_EQ(joined, whole);
  // Both checks guard the test itself: if the output fitted in one buffer, the comparison above
  // would say nothing about block edges.
  EXPECT_GT(calls, 1u);
  EXPECT_GT(whole.size(), kAnsiOutputBuffer);
}

TEST(AnsiWriter, SavesThroughTheDosFileLayer) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vx-ansi-writer-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // DOS names are upper case, and a new file takes its name as the program formed it.
  const fs::path target = dir / "PIC.ANS";

  const Page picture = busyPage();
  AnsiWriterSettings settings;
  std::string expected;
  writeRegion(picture, stringSink(expected), settings, rows(1, 23), true);

  DrawingPlatform platform;
  DosFiles& files = platform.files;
  const std::string dosName = DosFiles::dosPath(target.string());
  // A negative handle means the file could not be created; files.result() then tells why.
  const int handle = files.createForSave(dosName);
  ASSERT_GE(handle, 0) << files.result();
  AnsiWriteResult result = writeRegion(picture, dosFileSink(files, handle), settings, rows(1, 23), true);
  EXPECT_EQ(result.saveErrorCode, 0);
  ASSERT_TRUE(files.commit(handle)) << files.result();
  std::ifstream in(target, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, expected);

  // A handle that is not open fails with the file layer's own code.
  AnsiWriteResult failed = writeRegion(picture, dosFileSink(files, 999), settings, rows(1, 23), true);
  // The exact code belongs to the file layer, so the test asks just for something other than 0.
  EXPECT_NE(failed.saveErrorCode, 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vx

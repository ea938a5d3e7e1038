/*
 * Checks that a text screen of characters and attributes survives being saved as Binary, BSave or
 * COM and loaded again, and that broken files are refused with the right outcome. saved and
 * savedCom turn a region of a patterned page into bytes in memory, load reads bytes back onto a
 * blank screen, and the tests compare the result with the page. Byte counts follow from 80 columns
 * of two bytes: 160 a row, 3680 for 23 rows, 4000 for 25. The last test sends a save and a load
 * through a real file instead of memory.
 */
#include "formats/raw_screen.h"

#include <gtest/gtest.h>

#include "core/drawing_platform.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/dos_files.h"
#include "files/picture_file.h"
#include "core/platform.h"
#include "formats/com_program.h"

namespace vx {
namespace {

using ScreenPlatform = DrawingPlatform;

using Bytes = std::vector<std::uint8_t>;

// Every cell different from its neighbours, so that a shifted row or column shows.
Page patterned() {
  Page page;
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      // Neither byte wraps: the largest character is 80 + 3 * 25 = 155 and the largest attribute
      // 25 * 7 + 80 = 255. The row factors differ, so a shift that keeps the character (one row
      // down, three columns left) still changes the attribute by 4.
      page[cellOffset(x, y)] = static_cast<std::uint8_t>(x + 3 * y);
      page[cellOffset(x, y) + 1] = static_cast<std::uint8_t>(y * 7 + x);
    }
  }
  return page;
}

// The screen that loads are drawn onto. Its attribute 0x07 differs from the 15 that a save puts in
// its filler rows, so a test can tell a cell left alone from a filler cell that was drawn.
Page blankScreen() {
  Page page;
  for (int at = 0; at < kPageBytes; at += 2) {
    page[at] = ' ';
    page[at + 1] = 0x07;
  }
  return page;
}

Bytes toBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A region reads left, top, right, bottom, counted from 1 and inclusive: {5, 2, 14, 4} is ten
// columns by three rows.
Bytes saved(const Page& picture, const SaveRegion& region, RawFormat format, bool filler, bool monochrome = false) {
  return toBytes(rawCells(picture, region, format, filler, monochrome));
}

Bytes savedCom(const Page& picture, const SaveRegion& region, bool filler) {
  ScreenPlatform p;
  p.display.memory = picture;
  std::string out;
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not compile
  // in a function that returns Bytes.
  EXPECT_EQ(writeComFile(p.display.memory, stringSink(out), region, false, filler).saveErrorCode, 0);
  return toBytes(out);
}

// The default width of a full row suits files made of whole rows. A narrower Binary block needs
// its width passed in, since such a file holds nothing but cells.
RawLoad load(const Bytes& file, RawFormat format, int blockWidth = kColumns) {
  return readRawCells(bytesSource(file), format, blankScreen(), blockWidth);
}

TEST(RawCells, ByteLayouts) {
  const Page page = patterned();
  // A whole page of 23 rows: the rows, then two blank rows of white on black.
  Bytes whole = saved(page, {1, 1, 80, 23}, RawFormat::Binary, true);
  ASSERT_EQ(whole.size(), 4000u);
  EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + 3680, page.begin()));
  for (std::size_t i = 3680; i < 4000; i += 2) {
    ASSERT_EQ(whole[i], 32);
    ASSERT_EQ(whole[i + 1], 15);
  }
  EXPECT_EQ(saved(page, {1, 1, 80, 25}, RawFormat::Binary, false), Bytes(page.begin(), page.end()));

  // A block: its rows one after another, nothing between them.
  Bytes block = saved(page, {5, 2, 14, 4}, RawFormat::Binary, false);
  // Ten columns of two bytes by three rows make 60, so row n of the block, counted from 0, starts
  // at byte n * 20.
  ASSERT_EQ(block.size(), 60u);
  for (int row = 0; row < 3; ++row) {
    const auto from = page.begin() + cellOffset(5, 2 + row);
    EXPECT_TRUE(std::equal(block.begin() + row * 20, block.begin() + row * 20 + 20, from)) << row;
  }

  // BSave: id, segment, offset and length of the region's rows (filler not counted).
  Bytes bsave = saved(page, {1, 1, 80, 23}, RawFormat::BSave, true);
  ASSERT_EQ(bsave.size(), 4007u);
  // Words are stored low byte first: segment 0xB800, offset 0, length 0x0E60 = 3680. The data
  // after the seven header bytes is still 4000 long, 320 filler bytes more than the length says.
  EXPECT_EQ(Bytes(bsave.begin(), bsave.begin() + 7), (Bytes{0xFD, 0x00, 0xB8, 0x00, 0x00, 0x60, 0x0E}));
  EXPECT_EQ(Bytes(bsave.begin() + 7, bsave.end()), whole);
  Bytes mono = saved(page, {1, 5, 80, 7}, RawFormat::BSave, false, true);
  // Monochrome changes the segment to 0xB000. Offset 0x0280 = 640 skips the four rows above row 5,
  // and length 0x01E0 = 480 is the three rows 5 to 7.
  EXPECT_EQ(Bytes(mono.begin(), mono.begin() + 7), (Bytes{0xFD, 0x00, 0xB0, 0x80, 0x02, 0xE0, 0x01}));
  EXPECT_EQ(mono.size(), 7u + 480u);
  // A header can only describe whole rows, so a narrower region is saved full width.
  EXPECT_EQ(saved(page, {3, 5, 10, 7}, RawFormat::BSave, false, true), mono);

  // COM: the header, then the cells as Binary writes them.
  const Bytes com = savedCom(page, {1, 1, 80, 23}, true);
  ASSERT_EQ(com.size(), 176u + 4000u);
  EXPECT_EQ(Bytes(com.begin() + 176, com.end()), whole);
}

TEST(RawCells, KeepsTheFirstWriteError) {
  ScreenPlatform p;
  int calls = 0;
  // Refuses each piece it is offered and counts the tries, so a writer that carries on after an
  // error shows in the count.
  ByteSink full = [&](std::string_view) {
    ++calls;
    return dos::DiskFull;
  };
  EXPECT_EQ(writeRawCells(p.display.memory, full, {1, 1, 80, 25}, RawFormat::Binary, false).saveErrorCode, dos::DiskFull);
  // Starts over so that the count checked below belongs to the COM writer alone.
  calls = 0;
  EXPECT_EQ(writeComFile(p.display.memory, full, {1, 1, 80, 25}, false, false).saveErrorCode, dos::DiskFull);
  EXPECT_EQ(calls, 1) << "nothing is written after the header failed";
}

TEST(RawLoad, WholeScreensLoadWithoutTheWidthQuestion) {
  const Page page = patterned();
  const Bytes full(page.begin(), page.end());
  RawLoad r = load(full, RawFormat::Binary);
  ASSERT_EQ(r.outcome, RawLoadOutcome::Loaded);
  EXPECT_EQ(r.cells, page);

  // 23 rows: the last two rows keep the cleared screen.
  r = load(Bytes(full.begin(), full.begin() + 3680), RawFormat::Binary);
  ASSERT_EQ(r.outcome, RawLoadOutcome::Loaded);
  EXPECT_TRUE(std::equal(r.cells.begin(), r.cells.begin() + 3680, page.begin()));
  const Page blank = blankScreen();
  EXPECT_TRUE(std::equal(r.cells.begin() + 3680, r.cells.end(), blank.begin() + 3680));
}

// The width question comes only before a Binary block that will be read.
TEST(RawLoad, OnlyABinaryBlockAsksItsWidth) {
  struct Case {
    std::int64_t size;
    RawFormat format;
    int knownWidth;
    bool asks;
  };
  // 3680 and 4000 bytes load as whole rows, while 0, 4001 and -1 are sizes that will not be read,
  // so neither group has a use for a width. With 30 columns already known, 60 bytes are one row
  // and the question is skipped too.
  const Case cases[] = {
      {60, RawFormat::Binary, 0, true},      {4000, RawFormat::Binary, 0, false}, {3680, RawFormat::Binary, 0, false},
      {0, RawFormat::Binary, 0, false},      {4001, RawFormat::Binary, 0, false}, {-1, RawFormat::Binary, 0, false},
      {60, RawFormat::Binary, 30, false},    {60, RawFormat::BSave, 0, false},    {60, RawFormat::Com, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rawAsksBlockWidth(c.size, c.format, c.knownWidth), c.asks) << c.size << " bytes, width " << c.knownWidth;
}

TEST(RawLoad, BinaryBlockTakesTheWidthAsked) {
  const Page page = patterned();
  const Bytes block = saved(page, {5, 2, 14, 4}, RawFormat::Binary, false);
  RawLoad r = load(block, RawFormat::Binary, 10);
  ASSERT_EQ(r.outcome, RawLoadOutcome::Loaded);
  // Binary keeps no position, so the block saved from column 5, row 2 is expected in the top left
  // corner with the rest of the screen still blank.
  Page expected = blankScreen();
  for (int row = 0; row < 3; ++row) {
    std::copy_n(page.begin() + cellOffset(5, 2 + row), 20, expected.begin() + cellOffset(1, 1 + row));
  }
  EXPECT_EQ(r.cells, expected);

  // Only 25 rows fit, however much of the file is left.
  const Bytes narrow(1000, 'x');
  // One column takes two bytes a row, so 1000 bytes would make 500 rows; the first 50 bytes fill
  // the 25 that exist.
  r = load(narrow, RawFormat::Binary, 1);
  ASSERT_EQ(r.outcome, RawLoadOutcome::Loaded);
  EXPECT_EQ(r.cells[cellOffset(1, 25) + 1], 'x');
  // Column 2 is still blank, so the surplus did not spill sideways either.
  EXPECT_EQ(r.cells[cellOffset(2, 25)], ' ');
}

TEST(RawLoad, BSaveAndComComeBackWhole) {
  const Page page = patterned();
  RawLoad r = load(saved(page, {1, 1, 80, 25}, RawFormat::BSave, false), RawFormat::BSave);
  ASSERT_EQ(r.outcome, RawLoadOutcome::Loaded);
  EXPECT_EQ(r.cells, page);

  // Rows 5-7 land where the header's offset puts them.
  r = load(saved(page, {1, 5, 80, 7}, RawFormat::BSave, false), RawFormat::BSave);
  ASSERT_EQ(r.outcome, RawLoadOutcome::Loaded);
  EXPECT_EQ(r.cells[cellOffset(1, 4)], ' ');
  // The end is the start of row 8, one past the region, so 3 * 160 = 480 bytes are compared.
  EXPECT_TRUE(std::equal(r.cells.begin() + cellOffset(1, 5), r.cells.begin() + cellOffset(1, 8),
                         page.begin() + cellOffset(1, 5)));

  // A COM file of a 25-row page, row 25 included.
  r = load(savedCom(page, {1, 1, 80, 25}, false), RawFormat::Com);
  ASSERT_EQ(r.outcome, RawLoadOutcome::Loaded);
  EXPECT_EQ(r.cells, page);

  // A block comes back at its own place; the filler rows of a whole page are not drawn.
  r = load(savedCom(page, {70, 24, 80, 25}, false), RawFormat::Com);
  ASSERT_EQ(r.outcome, RawLoadOutcome::Loaded);
  Page expected = blankScreen();
  // Columns 70 to 80 are eleven cells, 22 bytes a row. Source and target offsets are equal because
  // a COM file, unlike Binary, records where its block stood.
  for (int y = 24; y <= 25; ++y) std::copy_n(page.begin() + cellOffset(70, y), 22, expected.begin() + cellOffset(70, y));
  EXPECT_EQ(r.cells, expected);
  r = load(savedCom(page, {1, 1, 80, 23}, true), RawFormat::Com);
  ASSERT_EQ(r.outcome, RawLoadOutcome::Loaded);
  EXPECT_TRUE(std::equal(r.cells.begin(), r.cells.begin() + 3680, page.begin()));
  // Had the filler been drawn, this attribute would be 15.
  EXPECT_EQ(r.cells[cellOffset(1, 24) + 1], 0x07);
}

// Builds a BSave file whose header and contents need not agree: offset and length go into the
// header as given, while data sets how many bytes really follow it.
Bytes bsaveFile(std::uint16_t offset, std::uint16_t length, std::size_t data) {
  Bytes file(7 + data, 'z');
  const std::uint8_t header[] = {0xFD, 0x00, 0xB8, static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(offset >> 8),
                                 static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)};
  std::copy(std::begin(header), std::end(header), file.begin());
  return file;
}

TEST(RawLoad, RefusesFilesThatDoNotDescribeAScreen) {
  const Page page = patterned();
  Bytes com = savedCom(page, {1, 1, 80, 25}, false);
  Bytes oneCharOff = com;
  // Flips a single bit and leaves the size and the other header fields as they were, so it is the
  // signature comparison that has to refuse the file.
  oneCharOff[kComSignatureAt + 8] ^= 0x20;
  Bytes comTooTall = savedCom(page, {1, 20, 80, 25}, false);
  comTooTall[kComHeightAt] = 7;  // rows 20-26: the last one is off the screen
  Bytes comWide = savedCom(page, {1, 1, 80, 1}, false);
  comWide[kComWidthAt + 1] = 1;  // the routine's 16-bit width would be 336
  Bytes comNoRows = savedCom(page, {1, 1, 80, 1}, false);
  comNoRows[kComHeightAt] = 0;
  Bytes comOffEdge = savedCom(page, {1, 25, 80, 25}, false);
  // Row 25 starts at 24 * 160 = 3840 = 0x0F00, whose low byte is 0. Setting that byte to 2 gives
  // 3842, and 3842 + 160 = 4002 is two bytes past the page.
  comOffEdge[kComOffsetAt] = 0x02;  // one cell further: the row ends past the screen
  Bytes comShort(com.begin(), com.end() - 1);

  struct Case {
    const char* what;
    Bytes file;
    RawFormat format;
    RawLoadOutcome outcome;
  };
  // NotValid stands for a size or header that cannot describe a screen, NotComFile for a wrong
  // signature, ReadFailed for a file that ends before the bytes it promises. Offset 0xFFFF plus
  // length 2 would wrap to 1 in 16 bits and look in range, so the sum has to be held wider; 3000 +
  // 1001 = 4001 misses by one byte.
  const Case cases[] = {
      {"empty Binary", {}, RawFormat::Binary, RawLoadOutcome::NotValid},
      {"Binary over a screen", Bytes(4001, 1), RawFormat::Binary, RawLoadOutcome::NotValid},
      {"empty BSave", {}, RawFormat::BSave, RawLoadOutcome::NotValid},
      {"BSave header cut short", Bytes{0xFD, 0x00, 0xB8}, RawFormat::BSave, RawLoadOutcome::NotValid},
      {"BSave over a screen", bsaveFile(0, 4000, 4001), RawFormat::BSave, RawLoadOutcome::NotValid},
      {"BSave offset and length past the screen", bsaveFile(3000, 1001, 1001), RawFormat::BSave,
       RawLoadOutcome::NotValid},
      {"BSave offset past the screen", bsaveFile(0xFFFF, 2, 2), RawFormat::BSave, RawLoadOutcome::NotValid},
      {"BSave of nothing", bsaveFile(0, 0, 10), RawFormat::BSave, RawLoadOutcome::NotValid},
      {"BSave data shorter than its length", bsaveFile(0, 160, 100), RawFormat::BSave, RawLoadOutcome::ReadFailed},
      {"empty COM", {}, RawFormat::Com, RawLoadOutcome::NotValid},
      {"COM over a screen", [&] { Bytes b = com; b.resize(176 + 4001); return b; }(), RawFormat::Com,
       RawLoadOutcome::NotValid},
      {"COM signature one character off", oneCharOff, RawFormat::Com, RawLoadOutcome::NotComFile},
      {"a few bytes named COM", Bytes{0xEB, 0x3D, 0x90}, RawFormat::Com, RawLoadOutcome::NotComFile},
      {"COM rows below the screen", comTooTall, RawFormat::Com, RawLoadOutcome::NotValid},
      {"COM width above 255", comWide, RawFormat::Com, RawLoadOutcome::NotValid},
      {"COM of no rows", comNoRows, RawFormat::Com, RawLoadOutcome::NotValid},
      {"COM row past the end of the screen", comOffEdge, RawFormat::Com, RawLoadOutcome::NotValid},
      {"COM cells cut short", comShort, RawFormat::Com, RawLoadOutcome::ReadFailed},
      {"COM header cut short", Bytes(com.begin(), com.begin() + 100), RawFormat::Com, RawLoadOutcome::ReadFailed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(load(c.file, c.format).outcome, c.outcome) << c.what;
  }
  // The wording is compared exactly, down to the two spaces before "Load".
  EXPECT_EQ(rawLoadMessage(RawLoadOutcome::NotValid), "File specified is not valid.  Load Aborted.");
  EXPECT_EQ(rawLoadMessage(RawLoadOutcome::NotComFile), "Not a Vexilon COM File");
}

// The save and the load as the commands make them: through the file layer's handles.
TEST(RawLoad, RoundTripThroughDosFiles) {
  // The process id keeps test runs that overlap in time out of each other's directory.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vx_raw_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  ScreenPlatform p;
  p.display.memory = patterned();
  const std::string name = "C:" + dir.string() + "/PIC.BSV";
  const int out = p.files.createForSave(name);
  ASSERT_GE(out, 0);
  EXPECT_EQ(writeRawCells(p.display.memory, dosFileSink(p.files, out), {1, 1, 80, 23}, RawFormat::BSave, true).saveErrorCode, 0);
  // Closed before the name is opened again, so the load goes through a handle of its own and sees
  // the finished file.
  ASSERT_TRUE(p.files.close(out));

  const int in = p.files.open(name, OpenMode::Read);
  ASSERT_GE(in, 0);
  const RawLoad r = readRawCells(dosFileSource(p.files, in), RawFormat::BSave, blankScreen());
  p.files.close(in);
  // Removed before the outcome is checked, so a failed comparison leaves nothing on disk; r
  // already holds the cells.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(r.outcome, RawLoadOutcome::Loaded);
  EXPECT_TRUE(std::equal(r.cells.begin(), r.cells.begin() + 3680, p.display.memory.begin()));
}

}  // namespace
}  // namespace vx

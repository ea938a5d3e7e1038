/*
 * Checks the byte-level drawing routines: strided copies and fills, colour swapping, frames, text
 * and copies into display memory. A page is 4000 bytes, 25 rows of 80 cells, each a character byte
 * followed by its attribute byte. Tests start from a patterned or filled buffer, run one routine
 * and compare the bytes around the target as well as the target itself. Routines that write to the
 * display go through a Video and are checked in the platform's memory, several of them both with
 * and without the snow check.
 */
#include "core/drawing_platform.h"
#include "display/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/platform.h"

namespace vx {
namespace {

using StubPlatform = DrawingPlatform;

// Since 7 is odd, 256 bytes in a row all differ and the pattern repeats only after that. A copy
// shifted by a byte, a cell or a row of 160 bytes therefore does not match.
Page numberedPage() {
  Page page{};
  for (int i = 0; i < kPageBytes; ++i) page[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return page;
}

// Reads character bytes only; attributes need a check of their own.
std::vector<int> rowCharacters(const Page& memory, int row, int column, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(memory[cellOffset(column + i, row)]);
  return out;
}

TEST(SwapColours, ExchangesForegroundAndBackgroundKeepingIntensityAndBlink) {
  struct Case { int before, after; };
  // 0x1E holds foreground 6 with intensity on background 1. Swapping the three-bit colours and
  // leaving the intensity bit gives 6 on the left, and 8 + 1 on the right: 0x69.
  const Case cases[] = {{0x1E, 0x69}, {0x69, 0x1E}, {0x8F, 0xF8}, {0x07, 0x70}, {0x00, 0x00}, {0xFF, 0xFF}};
  for (const Case& c : cases) {
    std::uint8_t cell[2] = {'A', static_cast<std::uint8_t>(c.before)};
    swapColours(cell, 1, 1);
    EXPECT_EQ(cell[1], c.after) << std::hex << c.before;
    EXPECT_EQ(cell[0], 'A');
  }
}

TEST(SwapColours, TouchesOnlyTheAttributesOfTheRectangle) {
  const Page original = numberedPage();
  Page page = original;
  // The rectangle touches the right edge, so going on to the next row by anything but a full row
  // of bytes would change cells outside it.
  swapColours(page.data() + cellOffset(79, 2), 2, 3);  // columns 79-80, rows 2-4
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const int at = cellOffset(column, row);
      const bool inside = column >= 79 && row >= 2 && row <= 4;
      const unsigned a = original[at + 1];
      // Works out the swap independently: the nibbles change places, 0x77 keeps the colour bits
      // and drops what a * 16 pushed above the byte, and 0x88 brings back blink and intensity. For
      // 0x1E that is 0x61 | 0x08 = 0x69.
      const unsigned swapped = ((a * 16 + a / 16) & 0x77) | (a & 0x88);
      ASSERT_EQ(page[at], original[at]);
      ASSERT_EQ(page[at + 1], inside ? swapped : a) << column << "," << row;
    }

  Page untouched = original;
  // A width or height of zero, or a negative one, has to leave the page alone.
  swapColours(untouched.data(), 0, 5);
  swapColours(untouched.data(), 5, 0);
  swapColours(untouched.data(), -1, 5);
  EXPECT_EQ(untouched, original);
}

TEST(StridedCopies, StringIntoCharacterBytesAndBack) {
  const std::string source = "Press Alt-H for Available Commands. Thank you!!";
  // The counts 47 and 94 below depend on this length, so the test stops here if the text is
  // changed without them.
  ASSERT_EQ(source.size(), 47u);
  Page page = numberedPage();
  const Page before = page;
  const int start = cellOffset(10, 5);
  // The steps are source first, then destination. Going 1 and 2, the 47 characters spread over 94
  // bytes and the attributes between them keep their values.
  copyStrided(reinterpret_cast<const std::uint8_t*>(source.data()), page.data() + start, 47, 1, 2);
  for (int i = 0; i < kPageBytes; ++i) {
    const bool character = i >= start && i < start + 94 && (i - start) % 2 == 0;
    ASSERT_EQ(page[i], character ? static_cast<std::uint8_t>(source[(i - start) / 2]) : before[i]) << i;
  }

  std::string back(47, '\0');
  copyStrided(page.data() + start, reinterpret_cast<std::uint8_t*>(back.data()), 47, 2, 1);
  EXPECT_EQ(back, source);

  const Page copied = page;
  copyStrided(reinterpret_cast<const std::uint8_t*>(source.data()), page.data(), 0, 1, 2);
  EXPECT_EQ(page, copied);  // count 0 stores nothing
}

TEST(StridedCopies, MaskedCopyAddsModulo256) {
  struct Case { std::uint8_t source, mask, addend, stored; };
  // The stored byte is (source & mask) + addend, cut to eight bits. A mask of 0 drops the source
  // and stores the addend alone.
  const Case cases[] = {
      {0xF3, 0x0F, 0xFE, 0x01},  // 3 + 254 wraps to 1
      {0x9E, 0x8F, 0x40, 0xCE},  // keep blink and foreground, new background 4
      {0x7F, 0x00, 0x07, 0x07},
      {0xFF, 0xFF, 0x01, 0x00},
  };
  for (const Case& c : cases) {
    // The bytes on both sides of the target show whether a single copy spills over.
    std::uint8_t destination[3] = {0xAA, 0xAA, 0xAA};
    copyMasked(&c.source, destination + 1, 1, 0, 1, c.mask, c.addend);
    EXPECT_EQ(destination[1], c.stored) << int(c.source) << " " << int(c.mask) << " " << int(c.addend);
    EXPECT_EQ(destination[0], 0xAA);
    EXPECT_EQ(destination[2], 0xAA);
  }
  // The steps apply to both sides: the attributes of one row into the characters of another.
  Page page = numberedPage();
  // The + 1 starts the source on the attributes of row 1. The largest sum is 0x0F + 0x30 = 0x3F,
  // so nothing wraps and plain addition can be used in the check.
  copyMasked(page.data() + cellOffset(1, 1) + 1, page.data() + cellOffset(1, 2), 80, 2, 2, 0x0F, 0x30);
  for (int column = 1; column <= kColumns; ++column)
    ASSERT_EQ(page[cellOffset(column, 2)], (page[cellOffset(column, 1) + 1] & 0x0F) + 0x30);
}

TEST(StridedFills, WordsMakeABlankScreenAndBytesFillAColumnOfAttributes) {
  Page page = numberedPage();
  // 2000 words are the 80 x 25 cells. The low byte of a cell, its character, is stored first.
  fillWords(page.data(), 2000, makeCell(' ', 0x07), 2);
  for (int i = 0; i < kPageBytes; i += 2) {
    ASSERT_EQ(page[i], ' ');
    ASSERT_EQ(page[i + 1], 0x07);
  }

  // Starting at the attribute of column 40 and stepping by a whole row changes one byte in each
  // row and no characters.
  fillBytes(page.data() + cellOffset(40, 1) + 1, kRows, 0x4E, kRowBytes);
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const int at = cellOffset(column, row);
      ASSERT_EQ(page[at], ' ');
      ASSERT_EQ(page[at + 1], column == 40 ? 0x4E : 0x07);
    }

  // A column of Cells going down, and counts of 0 storing nothing.
  fillWords(page.data() + cellOffset(2, 3), 2, makeCell(219, 0x1F), kRowBytes);
  fillWords(page.data(), 0, makeCell('X', 0x70), 2);
  fillBytes(page.data(), 0, 'X', 1);
  EXPECT_EQ(page[cellOffset(2, 3)], 219);
  EXPECT_EQ(page[cellOffset(2, 4) + 1], 0x1F);
  // The count of 2 covers rows 3 and 4 only, so row 5 is still blank.
  EXPECT_EQ(page[cellOffset(2, 5)], ' ');
  EXPECT_EQ(page[0], ' ');
  EXPECT_EQ(page[1], 0x07);
}

TEST(CopyToDisplay, StoresExactlyTheBytesWithOrWithoutSnowCheck) {
  struct Case { int offset, count; };
  // Odd offsets and odd counts make the copy begin or end in the middle of a cell; 3999 is the
  // last byte, and the last case copies nothing.
  const Case cases[] = {{1, 1}, {0, 1}, {10, 2}, {11, 3}, {100, 7}, {3999, 1}, {3990, 10}, {20, 0}};
  const Page source = numberedPage();
  for (bool snowCheck : {false, true})
    for (const Case& c : cases) {
      StubPlatform platform;
      platform.display.memory.fill(0x55);
      Page expected = platform.display.memory;
      // Taking the source from byte 500 shows that the span's own start is used and not that of
      // the page.
      std::copy_n(source.begin() + 500, c.count, expected.begin() + c.offset);
      copyToDisplay(Video{platform, snowCheck}, std::span(source).subspan(500, c.count), c.offset);
      EXPECT_EQ(platform.display.memory, expected)
          << "snowCheck " << snowCheck << " offset " << c.offset << " count " << c.count;
    }
}

TEST(CopyToDisplay, NeverStoresOutsideDisplayMemory) {
  const Page source = numberedPage();
  for (bool snowCheck : {false, true}) {
    StubPlatform platform;
    const Video video{platform, snowCheck};
    drawFrame(video, cellOffset(78, 24), 0x0F, 4, 4);  // rows 24-29
    // Only four of the ten bytes fit before the end at 4000, so source[3] is the last one stored,
    // at 3999.
    copyToDisplay(video, std::span(source).first(10), 3996);
    // A negative offset must not store the part that would fall inside: byte 0 would then hold
    // source[4], which is 31, but it is expected to stay 0.
    copyToDisplay(video, std::span(source).first(10), -4);
    copyToDisplay(video, std::span(source).first(10), kPageBytes);
    // Beyond the memory itself, the mode and the cursor shape of the Display must come through
    // unchanged.
    EXPECT_EQ(platform.display.videoMode, 3);
    EXPECT_EQ(platform.display.cursorShape, kCursorUnderline);
    EXPECT_EQ(platform.display.memory[3996], source[0]);
    EXPECT_EQ(platform.display.memory[3999], source[3]);
    EXPECT_EQ(platform.display.memory[0], 0);
    EXPECT_EQ(platform.display.memory[cellOffset(78, 24)], 218);
  }
}

TEST(DrawFrame, SingleLineFrameAroundTheInnerArea) {
  for (bool snowCheck : {false, true}) {
    StubPlatform platform;
    // The size given is the inner area. With its border, 3 x 1 becomes 5 x 3, hence the 15 cells
    // counted below.
    drawFrame(Video{platform, snowCheck}, cellOffset(10, 4), 0x4F, 3, 1);
    const Page& memory = platform.display.memory;
    EXPECT_EQ(rowCharacters(memory, 4, 10, 5), (std::vector<int>{218, 196, 196, 196, 191}));
    EXPECT_EQ(rowCharacters(memory, 5, 10, 5), (std::vector<int>{179, 32, 32, 32, 179}));
    EXPECT_EQ(rowCharacters(memory, 6, 10, 5), (std::vector<int>{192, 196, 196, 196, 217}));
    int framed = 0;
    for (int i = 1; i < kPageBytes; i += 2) framed += memory[i] == 0x4F;
    EXPECT_EQ(framed, 15);  // every Cell of the frame in the Attribute, nothing else
    EXPECT_EQ(memory[cellOffset(10, 4) + 1], 0x4F);
    EXPECT_EQ(memory[cellOffset(14, 6) + 1], 0x4F);
  }

  StubPlatform platform;
  // An empty inner area leaves just the four corners, two on each row.
  drawFrame(Video{platform}, 0, 0x07, 0, 0);
  EXPECT_EQ(rowCharacters(platform.display.memory, 1, 1, 3), (std::vector<int>{218, 191, 0}));
  EXPECT_EQ(rowCharacters(platform.display.memory, 2, 1, 3), (std::vector<int>{192, 217, 0}));
}

TEST(ShowAndCapture, RowsCellsAndTheWholeImage) {
  StubPlatform platform;
  const Video video{platform};
  const Page image = numberedPage();

  // 3680 bytes are 23 rows of 160. The rest of the display has to stay zero.
  showRows(video, image, 3680);  // the editable rows only
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + 3680, platform.display.memory.begin()));
  EXPECT_TRUE(std::all_of(platform.display.memory.begin() + 3680, platform.display.memory.end(),
                          [](std::uint8_t b) { return b == 0; }));

  showCell(video, makeCell('Z', 0x1E), cellOffset(80, 25));
  EXPECT_EQ(platform.display.memory[3998], 'Z');
  EXPECT_EQ(platform.display.memory[3999], 0x1E);

  Page captured{};
  showImage(video, image);
  // Reads back what showImage stored, so the pair must return the image byte for byte.
  captureDisplay(platform, captured);
  EXPECT_EQ(captured, image);
}

TEST(PutText, WritesAtTheCellOfRowAndColumnInTheAttribute) {
  Page page{};
  // The order is row, then column, the reverse of cellOffset.
  putText(page, "Hi", 0x1E, 3, 5);
  // The offset is written out here so that it does not lean on cellOffset: 3 * 160 + 5 * 2 - 162 =
  // 328, which is two full rows and four cells.
  EXPECT_EQ(page[3 * 160 + 5 * 2 - 162], 'H');
  EXPECT_EQ(page[3 * 160 + 5 * 2 - 161], 0x1E);
  EXPECT_EQ(page[cellOffset(6, 3)], 'i');
  EXPECT_EQ(page[cellOffset(6, 3) + 1], 0x1E);
  EXPECT_EQ(page[cellOffset(4, 3)], 0);
  EXPECT_EQ(page[cellOffset(7, 3)], 0);

  putText(page, "abc", 0x07, 1, 79);  // runs on into the next row
  EXPECT_EQ(rowCharacters(page, 1, 79, 2), (std::vector<int>{'a', 'b'}));
  EXPECT_EQ(page[cellOffset(1, 2)], 'c');

  // Two cells are left at the end of row 25, so the 'z' is dropped.
  putText(page, "xyz", 0x07, 25, 79);  // stops at the end of the buffer
  EXPECT_EQ(rowCharacters(page, 25, 79, 2), (std::vector<int>{'x', 'y'}));
}

}  // namespace
}  // namespace vx

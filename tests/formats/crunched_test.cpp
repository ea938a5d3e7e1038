/*
 * Checks the decoder and encoder of the compact picture stream against hand-written bytes first,
 * then against each other. Decoder tests draw on grey-on-black spaces, so a cell the stream must
 * leave alone differs from one it painted black. Random streams write into a span between guard
 * bytes, which shows writes outside it. The last test encodes random rectangles, decodes them onto
 * a black page and encodes the result again, comparing cells through a function that drops what
 * the format does not store.
 */
#include "formats/crunched.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace vx {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kBlank = 0x0720;  // grey space on black: a freshly cleared screen

Page blankPicture() {
  Page page;
  // The character byte comes first and the attribute second, so 0x0720 is stored as 0x20, 0x07.
  for (int at = 0; at < kPageBytes; at += 2) {
    page[at] = kBlank & 0xFF;
    page[at + 1] = kBlank >> 8;
  }
  return page;
}

std::uint16_t cellAt(const Page& page, int x, int y) {
  return makeCell(page[cellOffset(x, y)], page[cellOffset(x, y) + 1]);
}

void put(Page& page, int x, int y, std::uint8_t character, Attribute attribute) {
  page[cellOffset(x, y)] = character;
  page[cellOffset(x, y) + 1] = attribute;
}

Page decoded(const Bytes& stream, int column = 1, int row = 1, const ColourMap& map = identityColourMap()) {
  Page page = blankPicture();
  decodeCrunched(stream, page, column, row, map);
  return page;
}

struct Expected { int x, y; std::uint16_t cell; };

TEST(DecodeCrunched, DrawsTheCodesOfTheTable) {
  struct Case { const char* what; Bytes stream; std::vector<Expected> cells; };
  // In the first case 16 sets background 0, 15 sets foreground 15, 65 draws A and 24 starts row 2.
  // Counts are stored less one, so 25, 2 draws three spaces; 27 then flips blink, and B gets 0x8F.
  // Drawing starts with attribute 0, which is why the cases without a colour code expect 0x00.
  const Case cases[] = {
      {"white A, then three spaces and a blinking B",
       {16, 15, 65, 24, 25, 2, 27, 66},
       {{1, 1, makeCell('A', 0x0F)}, {2, 1, kBlank}, {1, 2, makeCell(' ', 0x0F)},
        {3, 2, makeCell(' ', 0x0F)}, {4, 2, makeCell('B', 0x8F)}, {5, 2, kBlank}}},
      {"a control character through a repeat", {26, 0, 1}, {{1, 1, makeCell(1, 0x00)}, {2, 1, kBlank}}},
      {"a full row of lines", {26, 79, 196}, {{1, 1, makeCell(196, 0)}, {80, 1, makeCell(196, 0)}, {1, 2, kBlank}}},
      {"rows of exactly 80 cells leave no blank row between",
       {26, 79, 'a', 24, 26, 79, 'b'},
       {{80, 1, makeCell('a', 0)}, {1, 2, makeCell('b', 0)}, {80, 2, makeCell('b', 0)}, {1, 3, kBlank}}},
      {"a row that runs past column 80 goes on below, and the next row starts over it",
       {26, 84, 'a', 24, 'b'},
       {{80, 1, makeCell('a', 0)}, {1, 2, makeCell('b', 0)}, {2, 2, makeCell('a', 0)},
        {5, 2, makeCell('a', 0)}, {6, 2, kBlank}}},
      {"background keeps foreground and blink, foreground keeps background and blink",
       {27, 12, 20, 'x', 3, 'y'},
       {{1, 1, makeCell('x', 0xCC)}, {2, 1, makeCell('y', 0xC3)}}},
  };
  // In the overrun case 26, 84 draws 85 cells, 80 on row 1 and 5 on row 2. Code 24 still goes to
  // row 2, counted from the row it began on, so the b replaces the first of those five.
  for (const Case& c : cases) {
    const Page page = decoded(c.stream);
    for (const Expected& e : c.cells) EXPECT_EQ(cellAt(page, e.x, e.y), e.cell) << c.what << " at " << e.x << "," << e.y;
  }
}

TEST(DecodeCrunched, NewRowReturnsToThePicturesOwnLeftEdge) {
  const Page page = decoded({15, 'A', 'B', 24, 'C'}, 10, 5);
  EXPECT_EQ(cellAt(page, 10, 5), makeCell('A', 0x0F));
  EXPECT_EQ(cellAt(page, 11, 5), makeCell('B', 0x0F));
  EXPECT_EQ(cellAt(page, 10, 6), makeCell('C', 0x0F));
  EXPECT_EQ(cellAt(page, 9, 6), kBlank);
}

TEST(DecodeCrunched, ColoursGoThroughTheColourMap) {
  ColourMap map = identityColourMap();
  map[14] = 15;       // yellow shown as white
  map[1] = 16 + 4;    // a foreground code may set a background
  map[17] = 0;        // and a background code a foreground
  // The map is indexed by the code in the stream. Code 14 becomes foreground 15 (0x0F), code 1
  // becomes 20, which is background 4 (0x4F), and code 17 becomes foreground 0 (0x40).
  const Page page = decoded({14, 'a', 1, 'b', 17, 'c'}, 1, 1, map);
  EXPECT_EQ(cellAt(page, 1, 1), makeCell('a', 0x0F));
  EXPECT_EQ(cellAt(page, 2, 1), makeCell('b', 0x4F));
  EXPECT_EQ(cellAt(page, 3, 1), makeCell('c', 0x40));
}

TEST(DecodeCrunched, MalformedStreamsStayInsideTheirBuffers) {
  // Codes cut short by the end of the stream draw nothing.
  for (const Bytes& cut : {Bytes{25}, Bytes{26}, Bytes{26, 5}}) EXPECT_EQ(decoded(cut), blankPicture());

  // A picture that runs off the bottom right corner is cut there.
  Page page = blankPicture();
  // The repeat asks for 256 cells, but only columns 79 and 80 of the last row are left; the q
  // would fall on row 26.
  decodeCrunched(Bytes{26, 255, 'z', 24, 'q'}, page, 79, 25, identityColourMap());
  EXPECT_EQ(cellAt(page, 79, 25), makeCell('z', 0));
  EXPECT_EQ(cellAt(page, 80, 25), makeCell('z', 0));
  // The overflow must not wrap round to the start of its own row either.
  EXPECT_EQ(cellAt(page, 1, 25), kBlank);
  decodeCrunched(Bytes{'q'}, page, 81, 1, identityColourMap());  // no such column
  decodeCrunched(Bytes{'q'}, page, 1, 26, identityColourMap());  // no such row
  EXPECT_EQ(std::count(page.begin(), page.end(), 'q'), 0);

  // Random streams into the middle of a guarded buffer, each from its own heap block
  // so that a read past its end is caught by the sanitizers.
  std::mt19937 random(7);
  std::vector<std::uint8_t> guarded(3 * kPageBytes, 0xAA);
  // Three rows take 3 * 160 = 480 bytes. The odd last byte holds no whole cell, so the check below
  // expects it to keep its 0xAA.
  const std::span<std::uint8_t> target(guarded.data() + kPageBytes, 481);  // three rows and a byte
  for (int trial = 0; trial < 2000; ++trial) {
    Bytes stream(random() % 64);
    // One byte in four is forced to a code from 24 to 27, so that new rows, runs and blink turn up
    // far more often than plain random bytes would give.
    for (auto& b : stream) b = static_cast<std::uint8_t>(random() % 4 == 0 ? 24 + random() % 4 : random());
    decodeCrunched(stream, target, 1 + random() % 80, 1 + random() % 4, identityColourMap());
  }
  EXPECT_TRUE(std::all_of(guarded.begin(), guarded.begin() + kPageBytes, [](auto b) { return b == 0xAA; }));
  EXPECT_TRUE(std::all_of(guarded.begin() + kPageBytes + 480, guarded.end(), [](auto b) { return b == 0xAA; }));
}

TEST(EncodeCrunched, ExamplesOfTheEncoding) {
  struct Cell { int x, y; std::uint8_t character; Attribute attribute; };
  struct Case { const char* what; std::vector<Cell> cells; int right, bottom; Bytes stream; };
  // The first stream reads: background 1 (17), foreground 7, four times A (26, 3, 65), end of row
  // (24). The background is written even when it is 0, black spaces at the end of a row are left
  // out, and the last row ends with 24 too.
  const Case cases[] = {
      {"four grey As on blue", {{1, 1, 'A', 0x17}, {2, 1, 'A', 0x17}, {3, 1, 'A', 0x17}, {4, 1, 'A', 0x17}}, 4, 1,
       {17, 7, 26, 3, 65, 24}},
      {"two spaces go as they are", {{1, 1, 'A', 0x07}, {4, 1, 'B', 0x07}}, 6, 1, {16, 7, 'A', 32, 32, 'B', 24}},
      {"three spaces are a run", {{1, 1, 'A', 0x07}, {5, 1, 'B', 0x07}}, 6, 1, {16, 7, 'A', 25, 2, 'B', 24}},
      {"an empty black row in the middle is one byte", {{1, 1, 'A', 0x07}, {1, 3, 'B', 0x07}}, 5, 3,
       {16, 7, 'A', 24, 24, 'B', 24}},
      {"NUL and the solid space are spaces; spaces need no foreground",
       {{1, 1, 255, 0x0C}, {2, 1, 0, 0x0A}, {3, 1, 'A', 0x07}}, 3, 1, {16, 32, 32, 7, 'A', 24}},
      {"blink goes on and off by toggles", {{1, 1, 'A', 0x8F}, {2, 1, 'B', 0x0F}}, 2, 1, {16, 15, 27, 'A', 27, 'B', 24}},
      {"a single control character is a repeat", {{1, 1, 3, 0x04}}, 1, 1, {16, 4, 26, 0, 3, 24}},
      {"trailing spaces on a colour are kept", {{1, 1, ' ', 0x20}, {2, 1, ' ', 0x20}, {3, 1, ' ', 0x20}}, 3, 1,
       {18, 25, 2, 24}},
  };
  for (const Case& c : cases) {
    // Cells a case does not set stay NUL on black, which the encoder takes as black spaces; the
    // gaps between letters in the cases come from this.
    Page page{};
    for (const Cell& cell : c.cells) put(page, cell.x, cell.y, cell.character, cell.attribute);
    EXPECT_EQ(encodeCrunched(page, 1, 1, c.right, c.bottom), c.stream) << c.what;
  }
}

// What the encoding keeps: NUL and 255 become spaces, a space keeps only its
// background, and black spaces are whatever they were drawn over.
std::uint16_t visible(std::uint16_t cell) {
  std::uint8_t character = cell & 0xFF;
  Attribute attribute = cell >> 8;
  if (character == 0 || character == 255) character = ' ';
  // The mask drops blink along with the foreground: a space in 0x9E compares like one in 0x10.
  if (character == ' ') attribute &= 0x70;
  return attribute == 0 && character == ' ' ? 0 : makeCell(character, attribute);
}

TEST(EncodeCrunched, DecodingGivesThePictureBackAndEncodesToTheSameBytes) {
  std::mt19937 random(11);
  // Few characters and colours, so that runs of every length and kind turn up.
  const std::uint8_t characters[] = {' ', ' ', ' ', 0, 255, 'A', 'B', 1, 27, 31, 196};
  const Attribute attributes[] = {0x07, 0x0F, 0x8F, 0x1E, 0x9E, 0x00, 0x70, 0x47};
  for (int trial = 0; trial < 200; ++trial) {
    Page picture{};
    for (int at = 0; at < kPageBytes; at += 2) {
      picture[at] = characters[random() % std::size(characters)];
      // Two times in three the attribute comes from the first two entries only, which keeps the
      // colour steady often enough for runs to form.
      picture[at + 1] = attributes[random() % (random() % 3 == 0 ? std::size(attributes) : 2)];
    }
    // The moduli keep the rectangle on the page and at least one cell in size: with left at 80,
    // random() % 1 is 0 and right is 80 too.
    const int left = 1 + random() % 80, top = 1 + random() % 25;
    const int right = left + random() % (81 - left), bottom = top + random() % (26 - top);
    const Bytes stream = encodeCrunched(picture, left, top, right, bottom);

    Page drawn{};  // black blanks
    decodeCrunched(stream, drawn, left, top, identityColourMap());
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        ASSERT_EQ(visible(cellAt(drawn, x, y)), visible(cellAt(picture, x, y))) << trial << " at " << x << "," << y;
    // NUL and 255 came back as spaces, yet the second encoding must not differ by a byte.
    ASSERT_EQ(encodeCrunched(drawn, left, top, right, bottom), stream) << trial;
  }
}

}  // namespace
}  // namespace vx

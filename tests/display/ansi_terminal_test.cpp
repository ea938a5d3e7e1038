/*
 * Plays byte streams through an ANSI terminal and checks what they leave on a simulated display
 * and in the terminal itself: cells, attributes, cursor, tones and parser state. The table in
 * cases() holds short streams with their outcome; run() plays one on a pre-filled screen and
 * returns a snapshot. The parser keeps its state between writes, so a stream must give the same
 * result whole, byte by byte or cut at random. reset() takes the starting foreground and
 * background, puts the cursor home and drops an unfinished sequence.
 */
#include "display/ansi_terminal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <tuple>
#include <string>
#include <vector>

#include "core/drawing_platform.h"

namespace vx {
namespace {

// No case draws with this attribute, so a cell that still has it was left alone or only moved by a
// scroll.
constexpr Attribute kFillAttribute = 0x01;

// Each row starts filled with its own letter (row 1 'A' ... row 25 'Y'), so clears and
// scrolls show where they happened.
void fillScreen(Display& d) {
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      d.memory[cellOffset(column, row)] = static_cast<std::uint8_t>('A' + row - 1);
      d.memory[cellOffset(column, row) + 1] = kFillAttribute;
    }
}

struct CellAt {
  int column, row;
  std::uint8_t character;
  Attribute attribute;
};

// column, row and attribute are the terminal's state after the whole input, starting from column
// 1, row 1 and attribute 7. cells names single spots to compare; where it is empty, only the
// cursor and the attribute are checked against the table.
struct Case {
  const char* name;
  std::string input;
  int column, row;
  Attribute attribute;
  std::vector<CellAt> cells;
};

// Keeps the escape apart from the text after it. In one literal, an A right behind \x1b would be
// read as a further hex digit.
std::string esc(const std::string& rest) { return "\x1b" + rest; }

// Some outcomes come from counting. ESC[12;3q has an unknown final, so its 7 bytes are drawn and
// the cursor ends in column 8. A command opened by ESC ] ends with its 512th byte: the 511 x and
// the Y are swallowed, and Z is the first glyph. A Z written in column 80 of row 25 scrolls at
// once, so it is found in row 24 with the cursor at column 1 of row 25.
const std::vector<Case>& cases() {
  // Attributes are foreground + 16 * background, plus 0x80 for blink. ESC[1;38;5;2;44;5m gives
  // 0x92: green 2 replaces the bright foreground, 44 sets background 1 and 5 adds blink. In the
  // tie, a blue of 85 is as far from black (0) as from dark blue (170), and the lower colour 0
  // wins.
  static const std::vector<Case> all = {
      {"clear screen takes the background, then draws at home", esc("[44m") + esc("[2J") + "X", 2, 1, 0x17,
       {{1, 1, 'X', 0x17}, {2, 1, ' ', 0x17}, {80, 25, ' ', 0x17}}},
      {"move left past column 1 stops at 1", "ab" + esc("[5D"), 1, 1, 7, {{1, 1, 'a', 7}, {2, 1, 'b', 7}}},
      {"move right is capped at column 80", esc("[1;10H") + esc("[255C"), 80, 1, 7, {}},
      {"parameters above 80 count as 80", esc("[300C"), 80, 1, 7, {}},
      {"absolute position is clamped", esc("[99;99H"), 80, 25, 7, {}},
      {"empty and zero parameters take defaults", esc("[;5H"), 5, 1, 7, {}},
      {"zero positions become 1", esc("[9;9H") + esc("[0;0H"), 1, 1, 7, {}},
      {"f positions like H", esc("[3;4f"), 4, 3, 7, {}},
      {"up past the top wraps and clamps to row 1", esc("[2;1H") + esc("[3A"), 1, 1, 7, {}},
      {"down past the bottom stops at row 25", esc("[23;1H") + esc("[5B"), 1, 25, 7, {}},
      {"writing column 80 of row 25 scrolls at once", esc("[25;80H") + "Z", 1, 25, 7,
       {{1, 1, 'B', kFillAttribute}, {80, 24, 'Z', 7}, {1, 24, 'Y', kFillAttribute}, {1, 25, ' ', 7}, {80, 25, ' ', 7}}},
      {"line feed on row 25 scrolls and keeps the column", esc("[41m") + esc("[25;5H") + "\n", 5, 25, 0x47,
       {{1, 1, 'B', kFillAttribute}, {5, 24, 'Y', kFillAttribute}, {5, 25, ' ', 0x47}}},
      {"line feed keeps the column, carriage return goes to column 1", "abc\n", 4, 2, 7, {{3, 1, 'c', 7}}},
      {"carriage return", "abc\r", 1, 1, 7, {}},
      {"column 80 wraps to the next row", esc("[1;80H") + "QR", 2, 2, 7, {{80, 1, 'Q', 7}, {1, 2, 'R', 7}}},
      {"bright yellow on blue", esc("[1;33;44m"), 1, 1, 30, {}},
      {"blink and green", esc("[5;32m"), 1, 1, 0x82, {}},
      {"red background keeps the foreground", esc("[41m"), 1, 1, 0x47, {}},
      {"reverse ignores the colours in force", esc("[1;31;44m") + esc("[7m"), 1, 1, 112, {}},
      {"conceal is black on black", esc("[8m"), 1, 1, 0, {}},
      {"ESC[m resets like ESC[0m", esc("[1;31m") + esc("[m"), 1, 1, 7, {}},
      {"ESC[0m resets", esc("[1;31m") + esc("[0m"), 1, 1, 7, {}},
      {"unknown values are ignored", esc("[1;2;4;39;49m"), 1, 1, 0x0F, {}},
      {"a trailing separator adds no parameter", esc("[1;m"), 1, 1, 0x0F, {}},
      {"an empty parameter in the middle is 0", esc("[1;;m"), 1, 1, 7, {}},
      {"an unknown final shows the sequence", esc("[Z"), 4, 1, 7, {{1, 1, 27, 7}, {2, 1, '[', 7}, {3, 1, 'Z', 7}}},
      {"an unknown final shows its parameters", esc("[12;3q"), 8, 1, 7,
       {{1, 1, 27, 7}, {3, 1, '1', 7}, {5, 1, ';', 7}, {6, 1, '3', 7}, {7, 1, 'q', 7}}},
      {"ESC before anything but [ is a glyph", esc("A"), 3, 1, 7, {{1, 1, 27, 7}, {2, 1, 'A', 7}}},
      {"ESC ESC draws one glyph and waits for [", esc("\x1b[5C"), 7, 1, 7, {{1, 1, 27, 7}, {2, 1, 'A', kFillAttribute}}},
      {"backspace at column 1 does nothing", "\b", 1, 1, 7, {{1, 1, 'A', kFillAttribute}}},
      {"backspace steps back", "ab\bc", 3, 1, 7, {{2, 1, 'c', 7}}},
      {"a tab is a glyph", "\t", 2, 1, 7, {{1, 1, 9, 7}}},
      {"control codes and 255 are glyphs", std::string("\x01\x00\xff", 3), 4, 1, 7,
       {{1, 1, 1, 7}, {2, 1, 0, 7}, {3, 1, 255, 7}}},
      {"restore returns to the saved place", esc("[5;6H") + esc("[s") + esc("[10;20H") + esc("[u"), 6, 5, 7, {}},
      {"restore without a save goes home", esc("[10;20H") + esc("[u"), 1, 1, 7, {}},
      {"status requests and modes are ignored", esc("[6n") + esc("[=7h") + esc("[=7l") + esc("[2R") + esc("[M"), 1, 1, 7,
       {{1, 1, 'A', kFillAttribute}, {2, 1, 'A', kFillAttribute}}},
      {"erase line from the cursor", esc("[44m") + esc("[3;78H") + esc("[K"), 78, 3, 0x17,
       {{77, 3, 'C', kFillAttribute}, {78, 3, ' ', 0x17}, {80, 3, ' ', 0x17}, {1, 4, 'D', kFillAttribute}}},
      {"ESC[1J on row 1 clears up to the cursor only", esc("[1;5H") + esc("[1J"), 5, 1, 7,
       {{1, 1, ' ', 7}, {5, 1, ' ', 7}, {6, 1, 'A', kFillAttribute}, {1, 2, 'B', kFillAttribute}}},
      {"ESC[1J clears the rows above", esc("[3;2H") + esc("[1J"), 2, 3, 7,
       {{80, 2, ' ', 7}, {2, 3, ' ', 7}, {3, 3, 'C', kFillAttribute}}},
      {"ESC[J on row 25 clears to the end of the row only", esc("[25;70H") + esc("[J"), 70, 25, 7,
       {{69, 25, 'Y', kFillAttribute}, {70, 25, ' ', 7}, {80, 25, ' ', 7}, {80, 24, 'X', kFillAttribute}}},
      {"ESC[J clears the rows below", esc("[24;80H") + esc("[0J"), 80, 24, 7,
       {{79, 24, 'X', kFillAttribute}, {80, 24, ' ', 7}, {1, 25, ' ', 7}}},
      {"other erase values do nothing", esc("[3J"), 1, 1, 7, {{1, 1, 'A', kFillAttribute}}},
      {"a bell neither draws nor moves", "a\a", 2, 1, 7, {{2, 1, 'A', kFillAttribute}}},
      // Today's terminals.
      {"private modes draw and change nothing, whatever their final", esc("[?25l") + esc("[?7h") + esc("[?1;5H") +
       esc("[?2J") + esc("[?31m") + esc("[?5Z"), 1, 1, 7, {{1, 1, 'A', kFillAttribute}, {1, 25, 'Y', kFillAttribute}}},
      {"a hyperlink is not drawn, its text is", esc("]8;;http://x.org/a?b=1") + "\a" + "Li" + esc("]8;;") + esc("\\") + "nk",
       5, 1, 7, {{1, 1, 'L', 7}, {4, 1, 'k', 7}, {5, 1, 'A', kFillAttribute}}},
      {"ESC inside a command ends it and starts a sequence", esc("]0;title") + esc("[31m") + "X", 2, 1, 0x04,
       {{1, 1, 'X', 0x04}}},
      {"ESC inside a command before a plain byte shows both", esc("]0;t") + esc("Q"), 3, 1, 7,
       {{1, 1, 27, 7}, {2, 1, 'Q', 7}}},
      {"a command ends with its 512th byte", esc("]") + std::string(511, 'x') + "YZ", 2, 1, 7,
       {{1, 1, 'Z', 7}, {2, 1, 'A', kFillAttribute}}},
      {"24-bit foreground takes the nearest of 16", esc("[1;255;80;80t"), 1, 1, 0x0C, {}},
      {"24-bit background takes the nearest of 8", esc("[0;200;0;0t"), 1, 1, 0x47, {}},
      {"24-bit ties go to the lower colour", esc("[1;0;0;85t"), 1, 1, 0x00, {}},
      {"other t lists change nothing", esc("[2;9;9;9t") + esc("[1;300;0;0t") + esc("[1;9;9t") + esc("[t"), 1, 1, 7, {}},
      {"bright foregrounds and the backgrounds of 100", esc("[93;104m"), 1, 1, 0x1E, {}},
      {"256 colours: system, cube and grey", esc("[38;5;9;48;5;21m"), 1, 1, 0x1C, {}},
      {"256-colour grey as a background", esc("[48;5;250m"), 1, 1, 0x77, {}},
      {"24-bit SGR colours", esc("[38;2;255;255;85;48;2;0;170;0m"), 1, 1, 0x2E, {}},
      {"an extended colour replaces bright, later codes still apply", esc("[1;38;5;2;44;5m"), 1, 1, 0x92, {}},
      {"an unfinished extended colour changes nothing", esc("[31;38;5m") + esc("[48;2;1;2m") + esc("[38m"), 1, 1, 0x04, {}},
      {"a code above 80 among old ones is ignored", esc("[1;200;32m"), 1, 1, 0x0A, {}},
  };
  return all;
}

// Holds copies, because the platform and the terminal live only inside run(). The hardware
// position is the display's own cursor, which has to agree with the terminal's column and row once
// a write is done.
struct Outcome {
  Page screen;
  int column, row, hardwareColumn, hardwareRow;
  Attribute attribute;
};

// byteByByte picks the overload for single bytes, where the parser must carry a sequence over from
// call to call; otherwise the stream goes in with one call.
Outcome run(const std::string& input, bool byteByByte) {
  DrawingPlatform p;
  fillScreen(p.display);
  AnsiTerminal t;
  t.reset(7, 0);
  if (byteByByte) {
    for (char c : input) t.write(p, static_cast<std::uint8_t>(c));
  } else {
    t.write(p, input);
  }
  return {p.display.memory, t.column, t.row, p.display.cursorColumn, p.display.cursorRow, t.attribute};
}

TEST(AnsiTerminal, Sequences) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Outcome o = run(c.input, false);
    EXPECT_EQ(o.column, c.column);
    EXPECT_EQ(o.row, c.row);
    EXPECT_EQ(o.hardwareColumn, c.column);
    EXPECT_EQ(o.hardwareRow, c.row);
    EXPECT_EQ(o.attribute, c.attribute);
    for (const CellAt& cell : c.cells) {
      const int off = cellOffset(cell.column, cell.row);
      EXPECT_EQ(o.screen[off], cell.character) << "column " << cell.column << " row " << cell.row;
      EXPECT_EQ(o.screen[off + 1], cell.attribute) << "column " << cell.column << " row " << cell.row;
    }
    // The parser's state survives between calls, so a stream fed a byte at a time
    // draws exactly the same.
    const Outcome split = run(c.input, true);
    // Compares the full screen, so it also finds differences outside the listed cells.
    EXPECT_EQ(split.screen, o.screen);
    EXPECT_EQ(split.column, o.column);
    EXPECT_EQ(split.row, o.row);
    EXPECT_EQ(split.attribute, o.attribute);
  }
}

TEST(AnsiTerminal, IceColoursAreAskedByMode33Only) {
  // 33 counts only behind the ? prefix and as a whole parameter: it works as the second one in
  // ?7;33, while 333 is another mode and = another prefix. With the final l the request stays off.
  struct Case {
    std::string input;
    bool ice;
  } cases[] = {{esc("[?33h"), true}, {esc("[?7;33h"), true}, {esc("[?33l"), false}, {esc("[33h"), false},
               {esc("[?333h"), false}, {esc("[=33h"), false}};
  for (const Case& c : cases) {
    // Drops the ESC, which would garble the trace.
    SCOPED_TRACE(c.input.substr(1));
    DrawingPlatform p;
    AnsiTerminal t;
    t.reset(7, 0);
    t.write(p, c.input);
    EXPECT_EQ(t.iceColours, c.ice);
    EXPECT_FALSE(p.display.iceColours);  // the loader decides what the request does
    // The request must not carry over into the next stream.
    t.reset(7, 0);
    EXPECT_FALSE(t.iceColours);
  }
}

TEST(AnsiTerminal, ParameterTextKeepsAtMost255Characters) {
  DrawingPlatform p;
  AnsiTerminal t;
  t.reset(7, 0);
  // 127 resets fill 254 characters; of "31" only the "3" fits, and 3 means nothing.
  std::string sgr = "\x1b[";
  for (int i = 0; i < 127; ++i) sgr += "0;";
  t.write(p, sgr + "31m");
  // Had all of 31 been kept, the attribute would now be 4, red on black.
  EXPECT_EQ(t.attribute, 7);

  // Shown as text, the sequence has exactly 255 parameter characters: 258 glyphs.
  t.write(p, "\x1b[" + std::string(300, '1'));
  // Checked while the sequence is still open; the q below ends it and turns it into glyphs.
  EXPECT_EQ(t.parameterText().size(), 255u);
  t.write(p, "q");
  // ESC, [, 255 digits and q make 258 glyphs: three rows of 80 and 18 more, so q lands in column
  // 18 of row 4 with the cursor behind it.
  EXPECT_EQ(t.column, 19);
  EXPECT_EQ(t.row, 4);
  EXPECT_EQ(p.display.memory[cellOffset(1, 1)], 27);
  EXPECT_EQ(p.display.memory[cellOffset(18, 4)], 'q');
}

TEST(AnsiTerminal, ResetComposesTheStartingColours) {
  AnsiTerminal t;
  DrawingPlatform p;
  // Leaves behind a moved cursor, a saved place and a sequence broken off inside its parameters,
  // each of which reset() has to clear.
  t.write(p, "\x1b[5;5H\x1b[s\x1b[12");
  // In the foreground argument 16 stands for blink: 14 gives 0x0E, blink 0x80 and background 1
  // adds 0x10, together 0x9E.
  t.reset(14 + 16, 1);  // yellow, blinking, on blue
  EXPECT_EQ(t.attribute, 0x9E);
  EXPECT_EQ(t.column, 1);
  EXPECT_EQ(t.row, 1);
  EXPECT_EQ(t.parseState, kAnsiNormal);
  EXPECT_TRUE(t.parameterText().empty());
  t.write(p, "\x1b[u");  // the saved place went with the reset
  EXPECT_EQ(t.column, 1);
  EXPECT_EQ(t.row, 1);
}

TEST(AnsiTerminal, BellSoundsWithinItsAllowance) {
  DrawingPlatform p;
  AnsiTerminal t;
  t.reset(7, 0);
  t.write(p, "\a\a");
  EXPECT_EQ(p.tones, 2);
  t.bellAllowance = 1;
  // With one bell left, three more add a single tone, from 2 to 3. The allowance stops at 0
  // instead of counting below it, and a bell without sound still leaves the cursor where it is.
  t.write(p, "\a\a\a");
  EXPECT_EQ(p.tones, 3);
  EXPECT_EQ(t.bellAllowance, 0u);
  EXPECT_EQ(t.column, 1);
}

// A bell sounds over what was drawn before it, with the cursor after it, and before
// anything that follows it is drawn.
TEST(AnsiTerminal, ABellSoundsOverThePictureAsItStands) {
  struct Listening : DrawingPlatform {
    std::string heard;  // per tone: the first three characters and the cursor column
    // Called in the middle of write(), so it records the display as it is when the tone starts.
    // Glyphs or cursor moves held back until the end of the call would be missing here.
    void soundOn(int hertz) override {
      DrawingPlatform::soundOn(hertz);
      heard += std::string(1, static_cast<char>(display.memory[cellOffset(1, 1)])) +
               static_cast<char>(display.memory[cellOffset(2, 1)]) + static_cast<char>(display.memory[cellOffset(3, 1)]) +
               std::to_string(display.cursorColumn) + ";";
    }
  } p;
  p.display.memory.fill('.');
  AnsiTerminal t;
  t.reset(7, 0);
  t.write(p, "A\aB\x1b[1;3H\aC");
  // At the first bell A is drawn and the cursor is in column 2. At the second, B is there too and
  // the cursor has moved to column 3, which is still empty because C comes later.
  EXPECT_EQ(p.heard, "A..2;AB.3;");
  EXPECT_EQ(p.display.memory[cellOffset(3, 1)], 'C');
}

// The terminal takes runs of glyphs and parameters at once; a stream cut anywhere, down
// to single bytes, must leave the screen and every field exactly as the whole stream.
TEST(AnsiTerminal, AStreamCutAnywhereDrawsTheSame) {
  // ESC, the brackets, the semicolon and the line feed appear more than once and so come up more
  // often, which lets real sequences form. About one byte in four is drawn from all 256 values
  // instead.
  static const std::string alphabet = "\x1b\x1b[[[]]0123456789;;=?HfABCDsuKJmnhlRMtZxX \\\a\b\t\n\n\r\xff";
  std::mt19937 rng(4242);
  for (int stream = 0; stream < 300; ++stream) {
    std::string text;
    const int length = static_cast<int>(rng() % 4000);
    for (int i = 0; i < length; ++i)
      text += rng() % 4 == 0 ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
    SCOPED_TRACE(testing::Message() << "stream " << stream);
    DrawingPlatform wholeScreen, cutScreen;
    fillScreen(wholeScreen.display);
    fillScreen(cutScreen.display);
    AnsiTerminal whole, cut;
    whole.reset(14, 1);
    cut.reset(14, 1);
    // A stream with more than two bells uses this up, so the tone counts also compare what happens
    // afterwards.
    whole.bellAllowance = cut.bellAllowance = 2;
    whole.write(wholeScreen, text);
    for (std::size_t at = 0; at < text.size();) {
      // Pieces are 0 to 8 bytes long. An empty piece must change nothing; it only delays the loop
      // until a longer one is drawn.
      const std::size_t n = std::min<std::size_t>(rng() % 9, text.size() - at);
      // Single bytes take the other overload, so both kinds of call are mixed within one stream.
      if (n == 1) {
        cut.write(cutScreen, static_cast<std::uint8_t>(text[at]));
      } else {
        cut.write(cutScreen, std::string_view(text).substr(at, n));
      }
      at += n;
    }
    ASSERT_EQ(wholeScreen.display.memory, cutScreen.display.memory);
    ASSERT_EQ(wholeScreen.display.cursorColumn, cutScreen.display.cursorColumn);
    ASSERT_EQ(wholeScreen.display.cursorRow, cutScreen.display.cursorRow);
    ASSERT_EQ(wholeScreen.tones, cutScreen.tones);
    // A stream can end inside a sequence, and a difference in these fields might show on the
    // screen only with later bytes.
    ASSERT_EQ(std::tie(whole.column, whole.row, whole.savedColumn, whole.savedRow, whole.attribute, whole.parseState,
                       whole.readIndex),
              std::tie(cut.column, cut.row, cut.savedColumn, cut.savedRow, cut.attribute, cut.parseState, cut.readIndex));
    ASSERT_EQ(whole.parameterText(), cut.parameterText());
    ASSERT_EQ(whole.commandLength, cut.commandLength);
    ASSERT_EQ(whole.iceColours, cut.iceColours);
  }
}

// Checks limits and not pictures: whatever bytes a file holds, the cursor must end on the screen
// and the parameter text must stay within 255 characters.
TEST(AnsiTerminal, EveryCorpusFilePlaysThroughWhole) {
  namespace fs = std::filesystem;
  int files = 0;
  // Files in subdirectories are not played. A directory that cannot be opened throws and so fails
  // the test.
  for (const auto& entry : fs::directory_iterator(VX_CORPUS_DIR)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DrawingPlatform p;
    AnsiTerminal t;
    t.reset(7, 0);
    t.bellAllowance = 0;
    t.write(p, bytes);
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_GE(t.column, 1);
    EXPECT_LE(t.column, kColumns);
    EXPECT_GE(t.row, 1);
    EXPECT_LE(t.row, kRows);
    EXPECT_LE(t.parameterText().size(), 255u);
    ++files;
  }
  // With no files the loop would check nothing and the test would pass.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace vx

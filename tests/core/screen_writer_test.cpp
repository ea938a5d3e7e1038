/*
 * Checks the bytes a screen writer sends when one 80 x 25 text frame follows another. The first
 * tests need only the writer: they cap the size of small updates and compare a repaint with the
 * first paint. Where VX_HAVE_VTERM is defined, the rest feeds the output to a libvterm terminal
 * and compares the result with the frame. A writer works from the screen it last sent, so its
 * output must reach the terminal in order and without gaps, and invalidate() has to come before
 * the next render once something else has drawn there.
 */
#include "core/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "core/cp437.h"

#ifdef VX_HAVE_VTERM
#include <vterm.h>
#endif

namespace vx {
namespace {

// Columns and rows count from 1. A cell is two neighbouring bytes, the character and then its
// attribute: foreground in bits 0 to 3, background in bits 4 to 6, blink in bit 7. So 0x17 is
// light grey on blue.
void setCell(TerminalFrame& frame, int column, int row, std::uint8_t character, Attribute attribute) {
  const auto offset = static_cast<std::size_t>(cellOffset(column, row));
  frame.cells[offset] = character;
  frame.cells[offset + 1] = attribute;
}

void setAttribute(TerminalFrame& frame, int column, int row, Attribute attribute) {
  frame.cells[static_cast<std::size_t>(cellOffset(column, row)) + 1] = attribute;
}

// An editor-like screen: text in one colour with a few blanks in row 9, the cursor in the
// middle of it.
TerminalFrame textScreen() {
  TerminalFrame frame;
  // The letter follows column + row, so neighbours differ. Under the cursor, at column 10 of row
  // 5, stands 'a' + 15 = 'p'; the '#' that the cases write occurs nowhere in the text and is a
  // real change.
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      setCell(frame, column, row, static_cast<std::uint8_t>('a' + (column + row) % 26), 0x17);
  for (int column = 30; column <= 40; ++column) setCell(frame, column, 9, ' ', 0x17);
  frame.cursorColumn = 10;
  frame.cursorRow = 5;
  return frame;
}

TEST(ScreenWriter, SmallChangesCostFewBytes) {
  struct Case {
    const char* what;
    ColourMode mode;
    std::function<void(TerminalFrame&)> change;
    // An upper bound, often written as the parts of the update. A cell far away costs 8 + 1 + 7:
    // ESC[20;60H to get there, the glyph, and ESC[5;10H to put the cursor back. Two cells to the
    // right the 2 is too small for ESC[2C, but enough to write the two unchanged letters again.
    std::size_t maxBytes;
  };
  // Colour limits are the sequence, the glyph and one byte to step back over it. From 0x17 to 0x14
  // that is ESC[31m, 5 bytes, or ESC[38;2;170;0;0m, 15 bytes in true colour. Naming the unchanged
  // background as well would go over the limit.
  const Case cases[] = {
      {"nothing", ColourMode::Colour16, [](TerminalFrame&) {}, 0},
      // Different bytes, same look: blanks are blanks, and the monochrome adapter shows
      // most attributes alike.
      {"blanks become 0 and 255", ColourMode::Colour16,
       [](TerminalFrame& f) {
         setCell(f, 30, 9, 0, 0x17);
         setCell(f, 31, 9, 255, 0x17);
       },
       0},
      {"monochrome 17 becomes 02", ColourMode::Monochrome, [](TerminalFrame& f) { setAttribute(f, 3, 3, 0x02); },
       0},
      {"monochrome blank becomes invisible text", ColourMode::Monochrome,
       [](TerminalFrame& f) {
         // Attributes 0x88 and 0x00 show nothing on the monochrome adapter, so Q and R look like
         // the spaces they replace.
         setCell(f, 30, 9, 'Q', 0x88);
         setCell(f, 31, 9, 'R', 0x00);
       },
       0},
      {"character under the cursor", ColourMode::Colour16,
       [](TerminalFrame& f) { setCell(f, 10, 5, '#', 0x17); }, 2},
      {"character two cells right of the cursor", ColourMode::Colour16,
       [](TerminalFrame& f) { setCell(f, 12, 5, '#', 0x17); }, 2 + 1 + 4},
      {"a cell far away", ColourMode::Colour16,
       [](TerminalFrame& f) { setCell(f, 60, 20, '#', 0x17); }, 8 + 1 + 7},
      {"foreground under the cursor", ColourMode::Colour16,
       [](TerminalFrame& f) { setCell(f, 10, 5, '#', 0x14); }, 5 + 1 + 1},
      {"background under the cursor", ColourMode::Colour16,
       [](TerminalFrame& f) { setCell(f, 10, 5, '#', 0x47); }, 5 + 1 + 1},
      {"foreground under the cursor, true colour", ColourMode::TrueColour,
       [](TerminalFrame& f) { setCell(f, 10, 5, '#', 0x14); }, 15 + 1 + 1},
      {"bold under the cursor, monochrome", ColourMode::Monochrome,
       [](TerminalFrame& f) { setCell(f, 10, 5, '#', 0x0F); }, 4 + 1 + 1},
      {"cursor one right", ColourMode::Colour16, [](TerminalFrame& f) { f.cursorColumn = 11; }, 3},
      {"cursor to the next line", ColourMode::Colour16,
       [](TerminalFrame& f) {
         f.cursorColumn = 1;
         f.cursorRow = 6;
       },
       2},
      {"cursor far away", ColourMode::Colour16,
       [](TerminalFrame& f) {
         f.cursorColumn = 70;
         f.cursorRow = 22;
       },
       8},
      {"insert cursor", ColourMode::Colour16, [](TerminalFrame& f) { f.shape = kCursorHalfBlock; }, 5},
      {"hidden cursor", ColourMode::Colour16, [](TerminalFrame& f) { f.shape = kCursorHiddenShape; }, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenWriter writer(c.mode);
    TerminalFrame frame = textScreen();
    std::string out;
    writer.render(frame, out);
    c.change(frame);
    // Emptied first, so that the size below counts this update and not the first paint.
    out.clear();
    writer.render(frame, out);
    EXPECT_LE(out.size(), c.maxBytes);
    out.clear();
    // A writer that sent the change but went on comparing with the old frame would send it again
    // here.
    writer.render(frame, out);
    EXPECT_EQ(out, "") << "the same frame again";
  }
}

TEST(ScreenWriter, InvalidateRepaintsEverything) {
  ScreenWriter writer(ColourMode::Colour16);
  const TerminalFrame frame = textScreen();
  std::string first, second;
  writer.render(frame, first);
  // From here the writer may take neither cells nor colours nor the cursor for granted, so the
  // second output equals the first byte for byte.
  writer.invalidate();
  writer.render(frame, second);
  EXPECT_EQ(first, second);
  // Two outputs that were equal but short would pass the check above; a full paint takes more than
  // 80 x 25 = 2000 bytes.
  EXPECT_GT(second.size(), std::size_t{kColumns * kRows});
}

#ifdef VX_HAVE_VTERM

// How the monochrome adapter shows an attribute: the few renditions it has.
struct MonoLook {
  Attribute attribute;
  bool visible, bold, underline, reverse, blink;
};
// An attribute used in a monochrome frame needs an entry here, or monoLook() throws. The bits
// alone do not tell the look: 0x87 blinks but 0x80 and 0x88 stay dark, and 0x01 is underlined but
// 0x11 is not.
constexpr MonoLook kMonoLooks[] = {
    {0x07, true, false, false, false, false}, {0x02, true, false, false, false, false},
    {0x17, true, false, false, false, false}, {0x77, true, false, false, false, false},
    {0x0F, true, true, false, false, false},  {0x01, true, false, true, false, false},
    {0x09, true, true, true, false, false},   {0x89, true, true, true, false, true},
    {0x11, true, false, false, false, false}, {0x70, true, false, false, true, false},
    {0x78, true, true, false, true, false},   {0xF0, true, false, false, true, true},
    {0x87, true, false, false, false, true},  {0x00, false, false, false, false, false},
    {0x08, false, false, false, false, false}, {0x80, false, false, false, false, false},
    {0x88, false, false, false, false, false},
};

const MonoLook& monoLook(Attribute attribute) {
  for (const auto& look : kMonoLooks)
    if (look.attribute == attribute) return look;
  throw std::logic_error("attribute missing from the monochrome table");
}

// Colours as 0xRRGGBB in the order of the attribute's bits: blue 1, green 2, red 4, and 8 for
// bright. Entry 6 breaks the pattern with half the green, which makes it brown. Backgrounds use
// the first eight.
constexpr std::uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// The palette index a terminal uses for each PC colour.
constexpr int kAnsiIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// A libvterm terminal that remembers what the screen layer reports about the cursor and
// counts lines scrolled off the top.
struct Emulator {
  // Owned here and freed by the destructor; screen belongs to it and is not freed on its own.
  VTerm* vt;
  VTermScreen* screen;
  int rows, columns;
  bool cursorVisible = true;
  int cursorShape = 0;
  int scrolledLines = 0;

  Emulator(int rows_, int columns_) : vt(vterm_new(rows_, columns_)), rows(rows_), columns(columns_) {
    // Glyphs outside ASCII are compared as whole characters, which needs libvterm to join their
    // UTF-8 bytes.
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    // libvterm keeps a pointer to this table and no copy, so the table must outlive the terminals
    // that use it. The lambdas capture nothing, as C function pointers demand, and find their
    // Emulator through the user pointer.
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<Emulator*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = value->boolean != 0;
        if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = value->number;
        return 1;
      };
      c.sb_pushline = [](int, const VTermScreenCell*, void* user) {
        ++static_cast<Emulator*>(user)->scrolledLines;
        return 1;
      };
      return c;
    }();
    vterm_screen_set_callbacks(screen, &callbacks, this);
    // The callbacks are set before this hard reset, so the cursor properties it reports already
    // reach the fields.
    vterm_screen_reset(screen, 1);
  }
  ~Emulator() { vterm_free(vt); }
  // A copy would free vt a second time, and the callbacks would go on writing to the original.
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(const std::string& bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }

  // Takes positions counted from 1 as in the frame; libvterm counts from 0 and puts the row first.
  VTermScreenCell cell(int column, int row) const {
    VTermScreenCell c;
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &c);
    return c;
  }
  VTermPos cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
    return pos;
  }

  // What a shell or another program may leave behind: text everywhere, odd renditions,
  // autowrap on, a hidden bar cursor somewhere.
  void scribble() {
    // The pen stays bold, underlined, blinking and reversed, bright yellow on red, so a writer
    // that did not reset it would draw its first cells that way.
    std::string junk = "\x1b[?7h\x1b[5 q\x1b[1;4;5;7;41;93m";
    // Each row gets exactly as many x as it has columns. The wrap is then still pending and the
    // next positioning cancels it, so even the last row fills without scrolling.
    for (int row = 1; row <= rows; ++row)
      junk += "\x1b[" + std::to_string(row) + "H" + std::string(static_cast<std::size_t>(columns), 'x');
    junk += "\x1b[3;7H\x1b[?25l";
    feed(junk);
    // Counting starts afresh with each scribble, so the test sees the lines scrolled since the
    // latest one.
    scrolledLines = 0;
  }
};

// An erased cell holds 0 and a written blank holds a space; both look the same, so the writer may
// use either.
char32_t glyphShown(const VTermScreenCell& c) { return c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]); }

// Gives 0xRRGGBB to match kVga. VTermColor is a union, so callers first make sure that it holds an
// RGB colour.
std::uint32_t rgbOf(const VTermColor& c) {
  return static_cast<std::uint32_t>(c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue);
}

// The first way in which the emulator's screen differs from the frame, or "".
std::string difference(const Emulator& e, const TerminalFrame& frame, ColourMode mode) {
  auto where = [](int column, int row) {
    std::string s(1, '(');
    s += std::to_string(column);
    s += ',';
    s += std::to_string(row);
    s += ") ";
    return s;
  };
  // Covers the whole terminal, so leftovers beside or below the picture on a 100 x 30 terminal are
  // found too.
  for (int row = 1; row <= e.rows; ++row) {
    for (int column = 1; column <= e.columns; ++column) {
      const VTermScreenCell c = e.cell(column, row);
      if (column > kColumns || row > kRows) {
        if (glyphShown(c) != U' ' || !VTERM_COLOR_IS_DEFAULT_BG(&c.bg) || c.attrs.reverse)
          return where(column, row) + "outside the picture is not blank";
        continue;
      }
      const auto offset = static_cast<std::size_t>(cellOffset(column, row));
      const std::uint8_t character = frame.cells[offset];
      const Attribute attribute = frame.cells[offset + 1];
      // In the colour modes bold, underline and reverse must stay off, since brightness is part of
      // the foreground colour. Blink is bit 7: 0x9C is bright red on blue, blinking.
      bool visible = true, bold = false, underline = false, reverse = false;
      bool blink = (attribute & 0x80) != 0;
      if (mode == ColourMode::Monochrome) {
        const MonoLook& look = monoLook(attribute);
        visible = look.visible, bold = look.bold, underline = look.underline;
        reverse = look.reverse, blink = look.blink;
        // Only renditions may be used here, and the colours left by scribble() must be gone as
        // well.
        if (!VTERM_COLOR_IS_DEFAULT_FG(&c.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&c.bg))
          return where(column, row) + "monochrome cell has a colour";
      } else if (mode == ColourMode::TrueColour) {
        if (!VTERM_COLOR_IS_RGB(&c.fg) || rgbOf(c.fg) != kVga[attribute & 15])
          return where(column, row) + "foreground is not the VGA colour";
        if (!VTERM_COLOR_IS_RGB(&c.bg) || rgbOf(c.bg) != kVga[(attribute >> 4) & 7])
          return where(column, row) + "background is not the VGA colour";
      } else {
        // PC and ANSI numbering swap the bits for red and blue. For 0x1E the foreground 14 becomes
        // index 11 and the background 1 becomes index 4.
        if (!VTERM_COLOR_IS_INDEXED(&c.fg) || c.fg.indexed.idx != kAnsiIndex[attribute & 15])
          return where(column, row) + "foreground index is wrong";
        if (!VTERM_COLOR_IS_INDEXED(&c.bg) || c.bg.indexed.idx != kAnsiIndex[(attribute >> 4) & 7])
          return where(column, row) + "background index is wrong";
      }
      const char32_t glyph = visible ? cp437ToUnicode(character) : U' ';
      if (glyphShown(c) != glyph) return where(column, row) + "wrong glyph";
      if (c.width != 1) return where(column, row) + "not one column wide";
      if ((c.attrs.bold != 0) != bold || (c.attrs.underline != 0) != underline ||
          (c.attrs.reverse != 0) != reverse || (c.attrs.blink != 0) != blink || c.attrs.italic ||
          c.attrs.strike)
        return where(column, row) + "wrong rendition";
    }
  }
  const bool hidden = frame.shape.hidden();
  if (e.cursorVisible == hidden) return "cursor visibility is wrong";
  // Place and shape of a hidden cursor do not show, so the writer is free to leave them stale.
  if (!hidden) {
    const VTermPos pos = e.cursor();
    if (pos.col != frame.cursorColumn - 1 || pos.row != frame.cursorRow - 1) return "cursor is misplaced";
    // A start of 4 or less counts as a block, so {0, 7} is a block and {0x0B, 0x0C} an underline.
    // The bar set by scribble() matches neither.
    const int shape = frame.shape.start <= 4 ? VTERM_PROP_CURSORSHAPE_BLOCK : VTERM_PROP_CURSORSHAPE_UNDERLINE;
    if (e.cursorShape != shape) return "cursor shape is wrong";
  }
  return "";
}

// Random edits of the kinds a drawing program makes, with the attributes and characters
// biased towards a few values so that neighbours often share a rendition.
struct Scribbler {
  // The seed fixes the numbers, but calls that draw several arguments at once evaluate them in
  // unspecified order, so another compiler may make other edits from the same seed.
  std::mt19937 rng;
  ColourMode mode;

  // Gives 0 to n - 1; n must be at least 1.
  int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
  std::uint8_t character() {
    static constexpr std::uint8_t common[] = {' ', 0, 255, 'A', 176, 219, 196};
    return below(2) == 0 ? common[below(std::size(common))] : static_cast<std::uint8_t>(below(256));
  }
  Attribute attribute() {
    // Only attributes with a known look, because monoLook() throws for others.
    if (mode == ColourMode::Monochrome) return kMonoLooks[below(std::size(kMonoLooks))].attribute;
    static constexpr Attribute common[] = {0x07, 0x17, 0x1E, 0x9C};
    return below(2) == 0 ? common[below(std::size(common))] : static_cast<Attribute>(below(256));
  }
  // The caller keeps column + length - 1 within kColumns. About three cells in four share one
  // attribute and the rest draw their own, which breaks the spans at random places.
  void run(TerminalFrame& f, int column, int row, int length) {
    const Attribute a = attribute();
    for (int x = column; x < column + length; ++x) setCell(f, x, row, character(), below(4) == 0 ? attribute() : a);
  }

  void change(TerminalFrame& f) {
    static constexpr CursorShape shapes[] = {kCursorUnderline, kCursorHalfBlock, kCursorHiddenShape,
                                             CursorShape{0x0B, 0x0C}, CursorShape{0, 7}};
    // 0 to 7 have a case of their own; 8 falls to default.
    switch (below(9)) {
      case 0: setCell(f, 1 + below(kColumns), 1 + below(kRows), character(), attribute()); break;
      case 1: {
        // Drawn before the length, which depends on it: from column 75 at most 80 - 75 + 1 = 6
        // cells fit.
        const int column = 1 + below(kColumns);
        run(f, column, 1 + below(kRows), 1 + below(kColumns - column + 1));
        break;
      }
      case 2: run(f, 1, 1 + below(kRows), kColumns); break;
      case 3:
        for (int row = 1; row <= kRows; ++row) run(f, 1, row, kColumns);
        break;
      case 4:  // only the attribute of a few cells
        for (int i = 0; i < 5; ++i) {
          const auto offset = static_cast<std::size_t>(cellOffset(1 + below(kColumns), 1 + below(kRows)));
          f.cells[offset + 1] = attribute();
        }
        break;
      case 5:
        f.cursorColumn = 1 + below(kColumns);
        f.cursorRow = 1 + below(kRows);
        break;
      case 6: f.shape = shapes[below(std::size(shapes))]; break;
      case 7:  // the corners, where wrapping and scrolling would show
        setCell(f, kColumns, kRows, character(), attribute());
        setCell(f, kColumns, 1 + below(kRows), character(), attribute());
        setCell(f, 1, 1 + below(kRows), character(), attribute());
        break;
      default: break;  // no change at all
    }
  }
};

TEST(ScreenWriter, TerminalShowsEveryFrame) {
  struct Session {
    ColourMode mode;
    int rows, columns;
    bool autowrapForced;  // a terminal that ignores our request to stop wrapping
  };
  // At 25 x 80 the picture's last cell is also the terminal's, where one glyph too many would
  // scroll; at 30 x 100 there are margins to keep blank.
  const Session sessions[] = {
      {ColourMode::TrueColour, 25, 80, false}, {ColourMode::TrueColour, 25, 80, true},
      {ColourMode::TrueColour, 30, 100, false}, {ColourMode::Colour16, 25, 80, false},
      {ColourMode::Colour16, 25, 80, true},     {ColourMode::Colour16, 30, 100, false},
      {ColourMode::Monochrome, 25, 80, false}, {ColourMode::Monochrome, 25, 80, true},
      {ColourMode::Monochrome, 30, 100, true},
  };
  unsigned seed = 1;
  for (const auto& s : sessions) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(s.mode) << ", " << s.columns << "x"
                                    << s.rows << (s.autowrapForced ? ", autowrap forced" : ""));
    Emulator emulator(s.rows, s.columns);
    emulator.scribble();
    ScreenWriter writer(s.mode);
    Scribbler scribbler{std::mt19937(seed++), s.mode};
    TerminalFrame frame;
    for (int step = 0; step < 400; ++step) {
      SCOPED_TRACE(step);
      scribbler.change(frame);
      // Happens at steps 149 and 299. Without invalidate() the writer would skip cells that it
      // believes are still on the screen but that scribble() has overwritten.
      if (step % 150 == 149) {  // back from a shell
        writer.invalidate();
        emulator.scribble();
      }
      std::string out;
      writer.render(frame, out);
      emulator.feed(out);
      // Sent after each update, so wrapping is on again for the next one even if the writer has
      // switched it off.
      if (s.autowrapForced) emulator.feed("\x1b[?7h");
      // Stops at the first mismatch, because later updates build on this screen and would only
      // repeat it.
      ASSERT_EQ(difference(emulator, frame, s.mode), "");
      out.clear();
      writer.render(frame, out);
      ASSERT_EQ(out, "") << "an unchanged frame sends nothing";
    }
    EXPECT_EQ(emulator.scrolledLines, 0);
  }
}

// Typing along a line while a status row in another colour counts the column: each
// update changes the cell typed and a digit far away. The cheap way is to write in the
// pen left set first and to come back to the cursor by the saved place; the terminal
// must still show every frame exactly.
TEST(ScreenWriter, TypingWithAStatusLineCostsOneColourChange) {
  for (ColourMode mode : {ColourMode::TrueColour, ColourMode::Colour16}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Emulator emulator(25, 80);
    ScreenWriter writer(mode);
    TerminalFrame frame = textScreen();
    // Both rows are blank on black and differ in the foreground alone, white 0x0F above and bright
    // red 0x0C below, so going from one to the other takes a single foreground change.
    for (int column = 1; column <= kColumns; ++column) setCell(frame, column, 1, ' ', 0x0F);
    for (int column = 1; column <= kColumns; ++column) setCell(frame, column, 25, ' ', 0x0C);
    frame.cursorColumn = 1;
    frame.cursorRow = 1;
    std::string out;
    writer.render(frame, out);
    emulator.feed(out);
    std::size_t most = 0;
    for (int column = 1; column < 40; ++column) {
      setCell(frame, column, 1, 'a', 0x0F);
      // The last digit of the column differs from step to step, so this cell changes in each
      // update.
      setCell(frame, 3, 25, static_cast<std::uint8_t>('0' + column % 10), 0x0C);
      frame.cursorColumn = column + 1;
      out.clear();
      writer.render(frame, out);
      emulator.feed(out);
      ASSERT_EQ(difference(emulator, frame, mode), "") << "after column " << column;
      if (column > 2) most = std::max(most, out.size());
    }
    // A colour change (19 bytes in true colour), two glyphs, a move and back.
    EXPECT_LE(most, mode == ColourMode::TrueColour ? 30u : 18u);
  }
}

TEST(ScreenWriter, CursorOutsideThePictureStaysOnIt) {
  ScreenWriter writer(ColourMode::Colour16);
  // Larger than the picture, so a cursor held back only by the terminal's edge would end at column
  // 100, row 30 and be noticed.
  Emulator emulator(30, 100);
  TerminalFrame frame = textScreen();
  // Expected are column 1 row 1, column 80 row 25, and column 1 row 3, where only the column is
  // out of range.
  for (auto [column, row] : {std::pair{0, 0}, std::pair{200, 99}, std::pair{-5, 3}}) {
    frame.cursorColumn = column;
    frame.cursorRow = row;
    std::string out;
    writer.render(frame, out);
    emulator.feed(out);
    const VTermPos pos = emulator.cursor();
    EXPECT_EQ(pos.col + 1, std::clamp(column, 1, kColumns));
    EXPECT_EQ(pos.row + 1, std::clamp(row, 1, kRows));
  }
}

#endif  // VX_HAVE_VTERM

}  // namespace
}  // namespace vx

// Draw mode driven the way the edit loop and the mouse drive it, checked as pictures.
#include "editor/line_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/cp437.h"
#include "core/headless/headless_platform.h"
#include "core/pc_keys.h"
#include "editor/line_sets.h"

namespace vx {
namespace {

constexpr int kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kNone = 4;
constexpr Attribute kPictureColour = 0x07;
constexpr Attribute kPenColour = 0x1E;  // yellow on blue: the fixture's current colours

// UTF-8 text as code page 437 codes.
std::vector<std::uint8_t> codes(const std::string& utf8) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(unicodeToCp437(point).value_or('?'));
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// The edit loop as far as draw mode sees it: the arrival step at the top of each pass,
// the leaving step before an arrow moves the cursor, and the keys that move the cursor
// without being arrows.
struct Sketch {
  HeadlessPlatform platform{KeyScript{}};
  Colours colours;
  EditArea area;
  PageStore pages = makePageStore(1, colours);
  DrawState draw;
  int activeSet = 1;
  int lastMove = kNone;
  bool lastKeyWasArrow = false;
  bool statusDirty = false;
  std::vector<std::pair<int, int>> recorded;
  DrawCanvas canvas{pages, colours, area, Video{platform},
                    [this](int column, int row) { recorded.emplace_back(column, row); }};

  Sketch() {
    colours.currentForeground = 14;
    colours.currentBackground = 1;
  }

  Page& page() { return currentPageImage(pages); }
  std::uint8_t charAt(int x, int y) { return page()[static_cast<std::size_t>(cellOffset(x, y))]; }
  Attribute attrAt(int x, int y) { return page()[static_cast<std::size_t>(cellOffset(x, y) + 1)]; }
  void put(int x, int y, std::uint8_t c) {
    page()[static_cast<std::size_t>(cellOffset(x, y))] = c;
    page()[static_cast<std::size_t>(cellOffset(x, y) + 1)] = kPictureColour;
  }
  void picture(int left, int top, const std::vector<std::string>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::vector<std::uint8_t> row = codes(rows[r]);
      for (std::size_t c = 0; c < row.size(); ++c)
        if (row[c] != ' ') put(left + static_cast<int>(c), top + static_cast<int>(r), row[c]);
    }
  }

  // Draw mode goes on where the cursor stands.
  void start(int x, int y, int set) {
    area.cursorColumn = x;
    area.cursorRow = y;
    activeSet = set;
    toggleDrawMode(draw, lastMove, statusDirty);
  }

  void topOfPass() {
    draw.drawSet = drawSetFor(activeSet);
    if (draw.drawMode && lastKeyWasArrow) drawArrive(draw, canvas, lastMove);
  }

  void arrow(std::uint8_t scanCode) {
    lastKeyWasArrow = true;
    if (draw.drawMode) drawLeave(draw, canvas, lastMove, scanCode);
    if (scanCode == scan::Up || scanCode == scan::Down) commitRow(pages, area.cursorRow);
    lastMove = kNone;
    int& x = area.cursorColumn;
    int& y = area.cursorRow;
    if (scanCode == scan::Up && y > 1) --y, lastMove = kUp;
    if (scanCode == scan::Down && y < area.editRows) ++y, lastMove = kDown;
    if (scanCode == scan::Left && x > 1) --x, lastMove = kLeft;
    if (scanCode == scan::Right && x < kColumns) ++x, lastMove = kRight;
  }

  // Keys: ^ v < > the arrows, \r Enter, \b Backspace, M the draw-mode toggle, anything
  // else is typed. Each key is followed by the top of the next pass.
  void keys(const std::string& sequence) {
    for (const char key : sequence) {
      switch (key) {
        case '^': arrow(scan::Up); break;
        case 'v': arrow(scan::Down); break;
        case '<': arrow(scan::Left); break;
        case '>': arrow(scan::Right); break;
        case 'M':
          lastKeyWasArrow = false;
          toggleDrawMode(draw, lastMove, statusDirty);
          break;
        case '\r':
          commitRow(pages, area.cursorRow);
          area.cursorColumn = 1;
          if (area.cursorRow < area.editRows) ++area.cursorRow;
          break;
        case '\b':
          if (area.cursorColumn > 1) {
            --area.cursorColumn;
            auto* row = page().data() + cellOffset(1, area.cursorRow);
            std::copy(row + area.cursorColumn * 2, row + kRowBytes, row + (area.cursorColumn - 1) * 2);
            row[kRowBytes - 2] = ' ';
          }
          break;
        default:
          lastMove = kNone;
          put(area.cursorColumn, area.cursorRow, static_cast<std::uint8_t>(key));
          ++area.cursorColumn;
      }
      topOfPass();
    }
  }

  // The mouse walks the cursor to its cell one step at a time, along the row first,
  // and each step draws at once.
  void mouseTo(int column, int row) {
    while (area.cursorColumn != column || area.cursorRow != row) {
      std::uint8_t key = scan::Down;
      if (column < area.cursorColumn) key = scan::Left;
      else if (column > area.cursorColumn) key = scan::Right;
      else if (row < area.cursorRow) key = scan::Up;
      draw.drawSet = drawSetFor(activeSet);
      arrow(key);
      drawArrive(draw, canvas, lastMove);
    }
  }

  // The editable rows as lines of text, trailing blanks and blank rows at the end
  // left off.
  std::string text() {
    std::string out, row;
    for (int y = 1; y <= area.editRows; ++y) {
      row.clear();
      for (int x = 1; x <= kColumns; ++x) row += cp437Utf8(charAt(x, y));
      out += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
    }
    return out.substr(0, out.find_last_not_of('\n') + 1);
  }
};

// Rows placed with their first character at (left, top), as text() shows them.
std::string placed(int left, int top, const std::vector<std::string>& rows) {
  std::string out(static_cast<std::size_t>(top - 1), '\n');
  for (const std::string& row : rows)
    out += (row.empty() ? row : std::string(static_cast<std::size_t>(left - 1), ' ') + row) + "\n";
  return out.substr(0, out.find_last_not_of('\n') + 1);
}

struct Drawing {
  const char* what;
  int set;                          // the active character set
  int left, top;                    // where the picture and the expected rows start
  std::vector<std::string> picture; // on the page before drawing
  int startX, startY;               // where draw mode goes on
  std::string keys;
  std::vector<std::string> expected;
};

const std::vector<Drawing>& drawings() {
  static const std::vector<Drawing> cases = {
      {"the line starts in the first cell entered", 1, 9, 1, {}, 10, 1, ">>>", {"  ───"}},
      {"leaving a straight piece downwards turns it into a corner", 1, 1, 1, {}, 1, 1, ">>v", {" ─┐", "  │"}},
      {"clockwise box closes with four corners", 1, 1, 1, {}, 1, 1, ">>>vv<<<^^>",
       {"┌──┐", "│  │", "└──┘"}},
      {"anticlockwise box closes with four corners", 1, 1, 1, {}, 1, 1, "vv>>>^^<<<v",
       {"┌──┐", "│  │", "└──┘"}},
      {"double lines take the same shapes", 2, 1, 1, {}, 1, 1, ">>>vv<<<^^>", {"╔══╗", "║  ║", "╚══╝"}},
      {"a character set that is no line set draws single lines", 7, 1, 1, {}, 1, 1, ">>v", {" ─┐", "  │"}},
      {"entering a line gives a tee", 1, 1, 1, {"  │", "  │", "  │"}, 1, 2, ">>", {"  │", " ─┤", "  │"}},
      {"leaving it again makes the cross", 1, 1, 1, {"  │", "  │", "  │"}, 1, 2, ">>>",
       {"  │", " ─┼─", "  │"}},
      {"ending on a line joins it with a tee", 1, 1, 1, {"", "", "─────"}, 3, 1, "vv", {"", "  │", "──┴──"}},
      {"single down across double: tee then cross of the mixed set", 1, 1, 1, {"", "", "═════"}, 3, 1, "vv",
       {"", "  │", "══╧══"}},
      {"single down across double, on through", 1, 1, 1, {"", "", "═════"}, 3, 1, "vvv",
       {"", "  │", "══╪══", "  │"}},
      {"double right across single: tee then cross of the mixed set", 2, 1, 1, {"  │", "  │", "  │"}, 1, 2, ">>",
       {"  │", " ═╡", "  │"}},
      {"double right across single, on through", 2, 1, 1, {"  │", "  │", "  │"}, 1, 2, ">>>",
       {"  │", " ═╪═", "  │"}},
      {"reversing leaves the piece just laid and goes back along the line", 1, 1, 1, {}, 1, 3, "^^v",
       {"│", "│"}},
      {"reversing along a horizontal", 1, 1, 1, {}, 1, 1, ">>><<", {" ───"}},
      {"letters under the path become line pieces", 1, 1, 1, {" abc"}, 1, 1, ">>>", {" ───"}},
      {"typing ends the line: the next arrow starts a new one", 1, 1, 1, {}, 1, 1, ">>x>>", {" ─x ──"}},
      {"toggling draw mode ends the line", 1, 1, 1, {}, 1, 1, ">>MMv", {" ──", "  │"}},
      {"Enter goes on drawing in column 1 of the next row", 1, 1, 1, {}, 1, 1, ">>\r", {" ──", "─"}},
      {"Backspace after a line leaves it joined", 1, 1, 1, {}, 1, 1, ">>>\b", {" ──"}},
      {"a refused arrow at the right edge draws nothing", 1, 77, 1, {}, 78, 1, ">>>", {"  ──"}},
      {"a refused turn at the top edge leaves no arm, the next move starts anew", 1, 77, 1, {}, 78, 1, ">>^v",
       {"  ──", "   │"}},
      {"a refused turn at the bottom edge leaves no arm", 1, 1, 23, {}, 3, 23, "<<v", {"──"}},
      {"after a refused arrow the next move starts a new line", 1, 1, 5, {}, 3, 5, "<<<v", {"──", "│"}},
  };
  return cases;
}

TEST(LineDraw, ArrowKeysDrawJoinedLines) {
  for (const Drawing& d : drawings()) {
    Sketch s;
    s.picture(d.left, d.top, d.picture);
    s.start(d.startX, d.startY, d.set);
    s.keys(d.keys);
    EXPECT_EQ(s.text(), placed(d.left, d.top, d.expected)) << d.what;
  }
}

TEST(LineDraw, MouseStepsDrawAsTheSameArrowKeys) {
  struct Path {
    const char* what;
    std::vector<std::pair<int, int>> mouse;
    std::string keys;
  };
  const Path paths[] = {
      {"three right and two up: an L", {{8, 3}}, ">>>^^"},
      {"a box by its corners", {{8, 5}, {8, 8}, {5, 8}, {5, 5}, {6, 5}}, ">>>vvv<<<^^^>"},
      {"across the line of the picture and back", {{9, 6}, {9, 4}, {3, 4}}, ">>>>v^^<<<<<<"},
  };
  for (const Path& p : paths) {
    Sketch byKeys, byMouse;
    for (Sketch* s : {&byKeys, &byMouse}) {
      s->picture(7, 1, {"│", "│", "│", "│", "│", "│", "│", "│", "│"});
      s->start(5, 5, 1);
    }
    byKeys.keys(p.keys);
    for (const auto& [column, row] : p.mouse) byMouse.mouseTo(column, row);
    EXPECT_EQ(byMouse.text(), byKeys.text()) << p.what;
    EXPECT_EQ(byMouse.page(), byKeys.page()) << p.what;
  }
}

TEST(LineDraw, PiecesTakeTheCurrentColourAndMarkTheRowChanged) {
  Sketch s;
  s.picture(1, 1, {" ab"});
  s.pages.rowChanged = false;
  s.pages.pageSaved[0] = true;
  s.start(1, 1, 1);
  s.keys(">>");
  EXPECT_EQ(s.attrAt(2, 1), kPenColour);
  EXPECT_EQ(s.attrAt(3, 1), kPenColour);
  EXPECT_EQ(s.attrAt(1, 1), s.pages.blankPage[1]) << "the cell where drawing began is untouched";
  EXPECT_TRUE(s.pages.rowChanged);
  EXPECT_FALSE(s.pages.pageSaved[0]);
  // What the page holds is on the display too.
  EXPECT_EQ(s.platform.display.memory[static_cast<std::size_t>(cellOffset(3, 1))], 196);
  EXPECT_EQ(s.platform.display.memory[static_cast<std::size_t>(cellOffset(3, 1) + 1)], kPenColour);
}

// Arriving always records, even a cell it leaves as it was; leaving records only a
// cell it changed, in character or colour.
TEST(LineDraw, RecordingHearsOfEveryArrivalAndOfChangesOnLeaving) {
  Sketch s;
  s.start(1, 1, 1);
  s.keys(">><");
  s.colours.currentForeground = 12;
  s.keys(">v");
  const std::vector<std::pair<int, int>> expected = {{2, 1}, {3, 1}, {2, 1}, {2, 1}, {3, 1}, {3, 1}, {3, 2}};
  EXPECT_EQ(s.recorded, expected);
  EXPECT_EQ(s.attrAt(3, 1), 0x1C) << "leaving in the new colour repainted it";
}

TEST(LineSets, BuiltFromTheCharacterSetsWithTheCrossesOfSetFive) {
  const LineSetString expected = {218, 191, 192, 217, 196, 179, 195, 180, 193, 194, 197,
                                  201, 187, 200, 188, 205, 186, 204, 185, 202, 203, 206,
                                  213, 184, 212, 190, 205, 179, 198, 181, 207, 209, 216,
                                  214, 183, 211, 189, 196, 186, 199, 182, 208, 210, 215};
  EXPECT_EQ(lineSets(), expected);
  // Every box-drawing code is in a set; a stroke two sets share belongs to the first.
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(findLineChar(static_cast<std::uint8_t>(c)).set != 0, isLineChar(static_cast<std::uint8_t>(c))) << c;
  struct Shared { std::uint8_t c; int set, shape; };
  for (const Shared& s : {Shared{205, 2, 5}, Shared{179, 1, 6}, Shared{196, 1, 5}, Shared{186, 2, 6}}) {
    EXPECT_EQ(findLineChar(s.c).set, s.set) << int{s.c};
    EXPECT_EQ(findLineChar(s.c).shape, s.shape) << int{s.c};
  }
}

}  // namespace
}  // namespace vx

// Draw mode through the real editor: key scripts and mouse events on the headless
// machine, checked as pictures on the page.
#include "editor/line_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/cp437.h"
#include "core/headless/headless_platform.h"
#include "core/pc_keys.h"
#include "display/layers.h"
#include "editor/edit_loop.h"
#include "editor/editor.h"
#include "editor/line_sets.h"
#include "editor/startup.h"
#include "tests/editor_rig.h"

namespace vx {
namespace {

constexpr Attribute kPictureColour = 0x07;
constexpr int kPenForeground = 14, kPenBackground = 1;
constexpr Attribute kPenColour = 0x1E;  // yellow on blue

// The four line sets, shape positions 1-11 each, as the drawing rules name them.
constexpr LineSetString kLineSetTable = {218, 191, 192, 217, 196, 179, 195, 180, 193, 194, 197,
                                         201, 187, 200, 188, 205, 186, 204, 185, 202, 203, 206,
                                         213, 184, 212, 190, 205, 179, 198, 181, 207, 209, 216,
                                         214, 183, 211, 189, 196, 186, 199, 182, 208, 210, 215};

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

// Drawings are written with one glyph per arrow, so they read as the path they take:
// ↑ ↓ ← → are <Up> <Down> <Left> <Right>; everything else is key-script notation.
std::string keyScript(const std::string& keys) {
  const std::pair<const char*, const char*> arrows[] = {
      {"↑", "<Up>"}, {"↓", "<Down>"}, {"←", "<Left>"}, {"→", "<Right>"}};
  std::string out = keys;
  for (const auto& [glyph, name] : arrows)
    for (std::size_t at = out.find(glyph); at != std::string::npos; at = out.find(glyph, at))
      out.replace(at, std::string(glyph).size(), name);
  return out;
}

// The cursor walks to (column, row) with draw mode still off, the character set is
// chosen, and draw mode goes on there.
std::string startDrawing(int column, int row, int characterSet) {
  std::string keys;
  for (int x = 1; x < column; ++x) keys += "<Right>";
  for (int y = 1; y < row; ++y) keys += "<Down>";
  keys += characterSet <= 10 ? "<Alt-F" + std::to_string(characterSet) + ">"
                             : "<Ctrl-F" + std::to_string(characterSet - 10) + ">";
  return keys + "<Alt-M>";
}

// Rows of a picture put on the page with their first character at (left, top), in the
// picture colour; spaces leave the page as it is.
void paint(Editor& e, int left, int top, const std::vector<std::string>& rows) {
  Page& page = writablePage(e.pages, e.pages.currentPage);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::uint8_t> row = codes(rows[r]);
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (row[c] == ' ') continue;
      setCellAt(page, left + static_cast<int>(c), top + static_cast<int>(r), makeCell(row[c], kPictureColour));
    }
  }
}

// An editor past start-up, given a picture and the pen colours, that has then run a
// key script to its end.
struct DrawRun : test::EditorRig {
  Page before{};  // the page as the keys found it

  DrawRun(const std::string& keys, const std::function<void(Editor&)>& prepare) : EditorRig(keyScript(keys)) {
    Editor& e = *editor;
    e.colours.currentForeground = kPenForeground;
    e.colours.currentBackground = kPenBackground;
    if (prepare) prepare(e);
    before = currentPageImage(e.pages);
    runLoop();
  }

  std::uint8_t charAt(int x, int y) const { return pageChar(x, y); }
  Attribute attrAt(int x, int y) const { return pageAttr(x, y); }

  // The editable rows as lines of text, trailing blanks and blank rows at the end left
  // off.
  std::string text() const {
    std::string out, row;
    for (int y = 1; y <= editRows(editor->area); ++y) {
      row.clear();
      for (int x = 1; x <= kColumns; ++x) row += cp437Utf8(charAt(x, y));
      out += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
    }
    return out.substr(0, out.find_last_not_of('\n') + 1);
  }
};

DrawRun drawRun(const std::string& keys, const std::function<void(Editor&)>& prepare = {}) { return DrawRun(keys, prepare); }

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
      {"the line starts in the first cell entered", 1, 9, 1, {}, 10, 1, "→→→", {"  ───"}},
      {"leaving a straight piece downwards turns it into a corner", 1, 1, 1, {}, 1, 1, "→→↓", {" ─┐", "  │"}},
      {"clockwise box closes with four corners", 1, 1, 1, {}, 1, 1, "→→→↓↓←←←↑↑→",
       {"┌──┐", "│  │", "└──┘"}},
      {"anticlockwise box closes with four corners", 1, 1, 1, {}, 1, 1, "↓↓→→→↑↑←←←↓",
       {"┌──┐", "│  │", "└──┘"}},
      {"double lines take the same shapes", 2, 1, 1, {}, 1, 1, "→→→↓↓←←←↑↑→", {"╔══╗", "║  ║", "╚══╝"}},
      {"a character set that is no line set draws single lines", 7, 1, 1, {}, 1, 1, "→→↓", {" ─┐", "  │"}},
      {"entering a line gives a tee", 1, 1, 1, {"  │", "  │", "  │"}, 1, 2, "→→", {"  │", " ─┤", "  │"}},
      {"leaving it again makes the cross", 1, 1, 1, {"  │", "  │", "  │"}, 1, 2, "→→→",
       {"  │", " ─┼─", "  │"}},
      {"ending on a line joins it with a tee", 1, 1, 1, {"", "", "─────"}, 3, 1, "↓↓", {"", "  │", "──┴──"}},
      {"single down across double: tee then cross of the mixed set", 1, 1, 1, {"", "", "═════"}, 3, 1, "↓↓",
       {"", "  │", "══╧══"}},
      {"single down across double, on through", 1, 1, 1, {"", "", "═════"}, 3, 1, "↓↓↓",
       {"", "  │", "══╪══", "  │"}},
      {"double right across single: tee then cross of the mixed set", 2, 1, 1, {"  │", "  │", "  │"}, 1, 2, "→→",
       {"  │", " ═╡", "  │"}},
      {"double right across single, on through", 2, 1, 1, {"  │", "  │", "  │"}, 1, 2, "→→→",
       {"  │", " ═╪═", "  │"}},
      {"a set change on a junction keeps the arm arrival added", 1, 1, 1, {"  │", "  │", "  │"}, 1, 2,
       "→→<Alt-F2>→", {"  │", " ─╪═", "  │"}},
      {"reversing leaves the piece just laid and goes back along the line", 1, 1, 1, {}, 1, 3, "↑↑↓",
       {"│", "│"}},
      {"reversing along a horizontal", 1, 1, 1, {}, 1, 1, "→→→←←", {" ───"}},
      {"letters under the path become line pieces", 1, 1, 1, {" abc"}, 1, 1, "→→→", {" ───"}},
      {"typing ends the line: the next arrow starts a new one", 1, 1, 1, {}, 1, 1, "→→x→→", {" ─x ──"}},
      {"toggling draw mode ends the line", 1, 1, 1, {}, 1, 1, "→→<Alt-M><Alt-M>↓", {" ──", "  │"}},
      {"a colour key between two moves keeps the line", 1, 1, 1, {}, 1, 1, "→<Ctrl-Right>↓", {" ┐", " │"}},
      {"Enter goes on drawing in column 1 of the next row", 1, 1, 1, {}, 1, 1, "→→<Enter>", {" ──", "─"}},
      {"Backspace after a line leaves it joined", 1, 1, 1, {}, 1, 1, "→→→<BS>", {" ──"}},
      // Jumps end the line; the next arrow, moved or refused, starts a new one.
      {"End then a refused Right draws nothing at column 80", 1, 1, 1, {}, 1, 1, "↓<End>→", {"", "│"}},
      {"Home then Down starts afresh in column 1", 1, 1, 1, {}, 1, 1, "→→<Home>↓", {" ──", "│"}},
      {"Home then a refused Left leaves column 1 alone", 1, 1, 1, {}, 1, 1, "→→<Home>←", {" ──"}},
      {"Ctrl-PgUp then Down starts afresh", 1, 1, 1, {}, 3, 3, "←<Ctrl-PgUp>↓", {"", "│", " ─"}},
      // An arrow the edge refuses still turns the cell being left, then the line ends.
      {"a refused arrow going on along the line changes nothing", 1, 77, 1, {}, 78, 1, "→→→", {"  ──"}},
      {"a refused turn at the top edge makes the corner", 1, 77, 1, {}, 78, 1, "→→↑↓", {"  ─┘", "   │"}},
      {"a refused turn at the bottom edge makes the corner", 1, 1, 23, {}, 3, 23, "←←↓", {"┌─"}},
      {"a refused turn at the left edge makes the corner", 1, 1, 1, {}, 1, 1, "←↓↓←", {"", "│", "┘"}},
      {"after a refused arrow the next move starts a new line", 1, 1, 5, {}, 3, 5, "←←←↓", {"──", "│"}},
  };
  return cases;
}

TEST(LineDraw, ArrowKeysDrawJoinedLines) {
  for (const Drawing& d : drawings()) {
    const DrawRun r = drawRun(startDrawing(d.startX, d.startY, d.set) + d.keys,
                              [&](Editor& e) { paint(e, d.left, d.top, d.picture); });
    EXPECT_EQ(r.text(), placed(d.left, d.top, d.expected)) << d.what;
  }
}

TEST(LineDraw, MouseStepsDrawAsTheSameArrowKeys) {
  struct Path {
    const char* what;
    const char* mouse;
    const char* keys;
    int endX, endY;
  };
  const Path paths[] = {
      {"three right and two up: an L", "<Mouse:8,3>", "→→→↑↑", 8, 3},
      {"a box by its corners", "<Mouse:8,5><Mouse:8,8><Mouse:5,8><Mouse:5,5><Mouse:6,5>", "→→→↓↓↓←←←↑↑↑→", 6, 5},
      {"across the line of the picture and back", "<Mouse:9,6><Mouse:9,4><Mouse:3,4>", "→→→→↓↑↑←←←←←←", 3, 4},
  };
  const auto picture = [](Editor& e) { paint(e, 7, 1, {"│", "│", "│", "│", "│", "│", "│", "│", "│"}); };
  for (const Path& p : paths) {
    const DrawRun byKeys = drawRun(startDrawing(5, 5, 1) + p.keys, picture);
    const DrawRun byMouse = drawRun(startDrawing(5, 5, 1) + p.mouse, picture);
    EXPECT_NE(byKeys.page(), byKeys.before) << p.what << ": the keys drew nothing";
    EXPECT_EQ(byMouse.text(), byKeys.text()) << p.what;
    EXPECT_EQ(byMouse.page(), byKeys.page()) << p.what;
    EXPECT_EQ(byMouse.editor->area.cursorColumn, p.endX) << p.what;
    EXPECT_EQ(byMouse.editor->area.cursorRow, p.endY) << p.what;
  }
}

TEST(LineDraw, PiecesTakeTheCurrentColourAndMarkTheRowChanged) {
  const DrawRun r = drawRun(startDrawing(1, 1, 1) + "→→", [](Editor& e) {
    paint(e, 1, 1, {" ab"});
    e.pages.rowChanged = false;
    e.pages.pageSaved[0] = true;
  });
  EXPECT_EQ(r.text(), " ──");
  EXPECT_EQ(r.attrAt(2, 1), kPenColour);
  EXPECT_EQ(r.attrAt(3, 1), kPenColour);
  EXPECT_EQ(r.attrAt(1, 1), r.editor->pages.blankPage[1]) << "the cell where drawing began is untouched";
  EXPECT_TRUE(r.editor->pages.rowChanged);
  EXPECT_FALSE(r.editor->pages.pageSaved[0]);
  // What the page holds is on the display too.
  EXPECT_EQ(cellAt(r.platform->display.memory, 3, 1), makeCell(196, kPenColour));
}

// Arriving always records, even a cell it leaves as it was; leaving records only a
// cell it changed, in character or colour. The steps are called directly: the hook is
// what the recording will plug into.
TEST(LineDraw, RecordingHearsOfEveryArrivalAndOfChangesOnLeaving) {
  HeadlessPlatform platform{KeyScript{}};
  Colours colours;
  colours.currentForeground = kPenForeground;
  colours.currentBackground = kPenBackground;
  EditArea area;
  PageStore pages = makePageStore(1, colours);
  AnimationBuffer animation;
  std::vector<std::pair<int, int>> recorded;
  DrawCanvas canvas{PageEdit{pages, colours, area, Video{platform}, animation},
                    [&](int column, int row) { recorded.emplace_back(column, row); }};
  DrawState state;
  area.cursorColumn = 2;
  drawArrive(state, canvas, Move::Right);          // lays a horizontal: recorded
  drawLeave(state, canvas, Move::Right, scan::Right);  // going on leaves it as it is: not
  colours.currentForeground = 12;
  drawLeave(state, canvas, Move::Right, scan::Right);  // the same piece in a new colour: recorded
  drawLeave(state, canvas, Move::Right, scan::Down);   // the corner: recorded
  const std::vector<std::pair<int, int>> expected = {{2, 1}, {2, 1}, {2, 1}};
  EXPECT_EQ(recorded, expected);
  EXPECT_EQ(cellAt(currentPageImage(pages), 2, 1), makeCell(191, 0x1C));
}

TEST(LineSets, BuiltFromTheCharacterSetsWithTheCrossesOfSetFive) {
  EXPECT_EQ(lineSets(), kLineSetTable);
  // Every box-drawing code is in a set; a stroke two sets share belongs to the first.
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(findLineChar(static_cast<std::uint8_t>(c)).set != 0, isLineChar(static_cast<std::uint8_t>(c))) << c;
  struct Shared { std::uint8_t c; int set, shape; };
  for (const Shared& s : {Shared{205, 2, 5}, Shared{179, 1, 6}, Shared{196, 1, 5}, Shared{186, 2, 6}}) {
    EXPECT_EQ(findLineChar(s.c).set, s.set) << int{s.c};
    EXPECT_EQ(findLineChar(s.c).shape, s.shape) << int{s.c};
  }
}

// ---- Random key sequences against the drawing rules ----

// Directions as arm bits, with their steps.
enum Arm : unsigned { kArmUp = 1, kArmDown = 2, kArmLeft = 4, kArmRight = 8 };
struct Direction {
  const char* key;
  int dx, dy;
  unsigned arm, back;  // the arm towards the move and the one back to the cell left
};
constexpr Direction kDirections[] = {{"<Up>", 0, -1, kArmUp, kArmDown},
                                     {"<Down>", 0, 1, kArmDown, kArmUp},
                                     {"<Left>", -1, 0, kArmLeft, kArmRight},
                                     {"<Right>", 1, 0, kArmRight, kArmLeft}};

// The arms of a line character, by its shape position in the line sets.
unsigned armsOf(std::uint8_t c) {
  constexpr unsigned kShapeArms[kLineShapes] = {
      kArmRight | kArmDown, kArmLeft | kArmDown, kArmUp | kArmRight, kArmUp | kArmLeft,
      kArmLeft | kArmRight, kArmUp | kArmDown,   kArmUp | kArmDown | kArmRight,
      kArmUp | kArmDown | kArmLeft, kArmUp | kArmLeft | kArmRight, kArmDown | kArmLeft | kArmRight,
      kArmUp | kArmDown | kArmLeft | kArmRight};
  for (std::size_t i = 0; i < kLineSetTable.size(); ++i)
    if (kLineSetTable[i] == c) return kShapeArms[i % kLineShapes];
  return 0;
}

constexpr bool boxDrawing(std::uint8_t c) { return c >= 179 && c <= 218; }

// What the rules say about a key sequence, worked out without the drawing tables:
// where the cursor goes, which cells drawing may touch (the cells entered by an arrow
// with draw mode on, and the cell an arrow leaves while a line is going on), and which
// arms the touched cells must show.
struct DrawingRules {
  struct CellState {
    enum Kind { Untouched, Typed, Drawn } kind = Untouched;
    std::uint8_t typed = 0;
    int typedAt = -1;   // the key that typed it
  };
  struct ArmClaim {
    int x, y;
    unsigned arm;
    int madeAt;         // the key that made it; typing over the cell later voids it
  };

  const Page& before;
  int editRows;
  int x = 1, y = 1;
  bool drawing = false;
  const Direction* lastMove = nullptr;  // the last one-cell arrow move; none after anything else
  int lineSet = 1;
  int arrivalSet = 1;       // the line set when the cursor entered its cell
  bool arrivedFresh = false;  // that cell held no line character then
  int keyIndex = 0;
  std::vector<CellState> cells = std::vector<CellState>(static_cast<std::size_t>(kColumns * kRows));
  std::vector<ArmClaim> claims;

  CellState& cell(int cx, int cy) { return cells[static_cast<std::size_t>((cy - 1) * kColumns + cx - 1)]; }

  // The character shown in a cell, as far as the rules know it; a drawn cell shows some
  // line character.
  std::uint8_t shown(int cx, int cy) {
    const CellState& c = cell(cx, cy);
    if (c.kind == CellState::Typed) return c.typed;
    if (c.kind == CellState::Drawn) return 196;
    return cellCharacter(cellAt(before, cx, cy));
  }

  void claim(int cx, int cy, unsigned arm) { claims.push_back({cx, cy, arm, keyIndex}); }

  void arrow(const Direction& d) {
    const int nx = x + d.dx, ny = y + d.dy;
    const bool moves = nx >= 1 && nx <= kColumns && ny >= 1 && ny <= editRows;
    if (drawing && lastMove) {
      // The cell left turns towards the key, even when the edge refuses the move. A
      // straight piece laid just before in another line set is not one the new set's
      // rules can turn, and stays as it was.
      cell(x, y).kind = CellState::Drawn;
      if (!(arrivedFresh && arrivalSet != lineSet)) claim(x, y, d.arm);
    }
    if (!moves) {
      lastMove = nullptr;
      return;
    }
    x = nx;
    y = ny;
    lastMove = &d;
    if (drawing) {
      arrivedFresh = !boxDrawing(shown(x, y));
      arrivalSet = lineSet;
      cell(x, y).kind = CellState::Drawn;
      claim(x, y, d.back);
    }
  }

  void jump(int column, int row) {
    x = column;
    y = row;
    lastMove = nullptr;
  }

  void type(std::uint8_t c) {
    cell(x, y) = {CellState::Typed, c, keyIndex};
    lastMove = nullptr;
    if (++x > kColumns) {
      if (y < editRows) x = 1, ++y;
      else x = kColumns;
    }
  }

  int firstShown() {
    for (int cx = 1; cx <= kColumns; ++cx)
      if (shown(cx, y) != ' ') return cx;
    return 1;
  }
  int afterLastShown() {
    for (int cx = kColumns; cx >= 1; --cx)
      if (shown(cx, y) != ' ') return std::min(cx + 1, kColumns);
    return kColumns;
  }
  // Tab stops are every tenth column.
  int nextStop() const { return x < kColumns ? (x / 10 + 1) * 10 : 1; }
  int previousStop() const { return x > 10 ? (x - 1) / 10 * 10 : kColumns; }
};

// One random key: its script text, applied to the rules at the same time.
std::string randomKey(std::mt19937& random, DrawingRules& rules) {
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int kind = pick(100);
  if (kind < 62) {
    const Direction& d = kDirections[pick(4)];
    rules.arrow(d);
    return d.key;
  }
  if (kind < 72) {
    switch (pick(10)) {
      case 0: rules.jump(1, rules.y); return "<Home>";
      case 1: rules.jump(kColumns, rules.y); return "<End>";
      case 2: rules.jump(rules.x, 1); return "<PgUp>";
      case 3: rules.jump(rules.x, rules.editRows); return "<PgDn>";
      case 4: rules.jump(1, 1); return "<Ctrl-PgUp>";
      case 5: rules.jump(kColumns, rules.editRows); return "<Ctrl-PgDn>";
      case 6: rules.jump(rules.firstShown(), rules.y); return "<Ctrl-Home>";
      case 7: rules.jump(rules.afterLastShown(), rules.y); return "<Ctrl-End>";
      case 8: rules.jump(rules.previousStop(), rules.y); return "<Shift-Tab>";
      default: rules.jump(rules.nextStop(), rules.y); return "<Tab>";
    }
  }
  if (kind < 78) {
    // Character sets 1-4 are the line sets; any other draws single lines.
    const std::pair<const char*, int> sets[] = {{"<Alt-F1>", 1}, {"<Alt-F2>", 2}, {"<Alt-F3>", 3},
                                                {"<Alt-F4>", 4}, {"<Alt-F7>", 1}, {"<Ctrl-F1>", 1}};
    const auto& [key, lineSet] = sets[pick(6)];
    rules.lineSet = lineSet;
    return key;
  }
  if (kind < 92) {
    const char* typed[] = {"x", " ", "│", "═", "┼", "╬", "╒", "█"};
    const char* c = typed[pick(8)];
    rules.type(codes(c).front());
    return c;
  }
  rules.drawing = !rules.drawing;
  rules.lastMove = nullptr;
  return "<Alt-M>";
}

const char* armName(unsigned arm) {
  switch (arm) {
    case kArmUp: return "up";
    case kArmDown: return "down";
    case kArmLeft: return "left";
    default: return "right";
  }
}

// Where the editor's run breaks the rules, the first few places in words.
std::vector<std::string> ruleBreaches(DrawingRules& rules, const DrawRun& r) {
  constexpr std::size_t kEnough = 3;
  std::vector<std::string> breaches;
  const auto at = [](int x, int y) { return " at " + std::to_string(x) + "," + std::to_string(y); };
  if (r.editor->area.cursorColumn != rules.x || r.editor->area.cursorRow != rules.y)
    breaches.push_back("the cursor stands" + at(r.editor->area.cursorColumn, r.editor->area.cursorRow) +
                       ", not" + at(rules.x, rules.y));
  for (int y = 1; y <= rules.editRows; ++y) {
    for (int x = 1; x <= kColumns && breaches.size() < kEnough; ++x) {
      const DrawingRules::CellState& c = rules.cell(x, y);
      const std::uint8_t ch = r.charAt(x, y);
      const Attribute attribute = r.attrAt(x, y);
      const std::string holds = " holds " + std::to_string(ch) + " in " + std::to_string(attribute) + at(x, y);
      if (c.kind == DrawingRules::CellState::Untouched) {
        if (makeCell(ch, attribute) != cellAt(r.before, x, y))
          breaches.push_back("a cell drawing never reached" + holds);
      } else if (c.kind == DrawingRules::CellState::Typed) {
        if (ch != c.typed || attribute != kPenColour) breaches.push_back("a typed cell" + holds);
      } else if (!boxDrawing(ch) || attribute != kPenColour) {
        breaches.push_back("a drawn cell" + holds);
      }
    }
  }
  for (const DrawingRules::ArmClaim& a : rules.claims) {
    if (breaches.size() >= kEnough) break;
    if (rules.cell(a.x, a.y).typedAt > a.madeAt) continue;  // typed over since
    const std::uint8_t ch = r.charAt(a.x, a.y);
    if ((armsOf(ch) & a.arm) == 0)
      breaches.push_back(std::to_string(ch) + at(a.x, a.y) + " lacks the arm " + armName(a.arm) +
                         " drawn by key " + std::to_string(a.madeAt));
  }
  return breaches;
}

// Long random sequences of arrows, jumps, set changes, typing and draw-mode toggles on a
// picture with lines of every style: the cursor ends where the rules put it, cells
// drawing may not touch keep what the picture or typing put there, touched cells hold
// line characters in the pen colour, and every move drawn shows its arms.
TEST(LineDraw, RandomSequencesFollowTheDrawingRules) {
  constexpr int kRuns = 200, kKeys = 400;
  const auto picture = [](Editor& e) {
    for (int x = 1; x <= kColumns; ++x) paint(e, x, 6, {x == 50 ? "╪" : "═"});
    for (int y = 1; y <= editRows(e.area); ++y) paint(e, 50, y, {y == 6 ? "╪" : "│"});
    paint(e, 20, 10, {"┌──────┐", "│ ab   ║", "╘══════╝"});
    paint(e, 60, 15, {"text █ ▒ == more"});
  };
  // The page the keys find, to state the rules against.
  const DrawRun blank = drawRun("", picture);
  for (int seed = 1; seed <= kRuns; ++seed) {
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    DrawingRules rules{blank.before, editRows(blank.editor->area)};
    std::string keys;
    for (rules.keyIndex = 0; rules.keyIndex < kKeys; ++rules.keyIndex) keys += randomKey(random, rules);
    const DrawRun r = drawRun(keys, picture);
    ASSERT_EQ(r.before, blank.before);
    const std::vector<std::string> breaches = ruleBreaches(rules, r);
    if (!breaches.empty()) {
      std::string report;
      for (const std::string& b : breaches) report += b + "\n";
      ADD_FAILURE() << "seed " << seed << ":\n" << report << "keys (counted from 0): " << keys;
      return;
    }
  }
}

}  // namespace
}  // namespace vx

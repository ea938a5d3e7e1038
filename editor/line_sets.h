// The four line sets of draw mode and the rules that join their shapes. A line set is
// eleven box-drawing characters in a fixed shape order; the rules work on those shape
// positions only, so one table serves single, double and mixed lines alike.
#pragma once
#include <array>
#include <cstdint>

namespace vx {

constexpr int kLineSets = 4;
constexpr int kLineShapes = 11;

// Shape positions 1-11 and the arms each one has.
namespace shape {
constexpr int TopLeft = 1;      // right, down
constexpr int TopRight = 2;     // left, down
constexpr int BottomLeft = 3;   // up, right
constexpr int BottomRight = 4;  // up, left
constexpr int Horizontal = 5;   // left, right
constexpr int Vertical = 6;     // up, down
constexpr int LeftTee = 7;      // up, down, right
constexpr int RightTee = 8;     // up, down, left
constexpr int BottomTee = 9;    // up, left, right
constexpr int TopTee = 10;      // down, left, right
constexpr int Cross = 11;       // all four
}  // namespace shape

// The four sets one after the other (single, double, double horizontal, double
// vertical): character k of set s is at index (s - 1) * 11 + k - 1. Built from the
// function-key character sets 1-4, with the crosses from set 5.
using LineSetString = std::array<std::uint8_t, kLineSets * kLineShapes>;
const LineSetString& lineSets();

// Character of shape position k (1-11) in line set s (1-4).
std::uint8_t lineChar(int set, int shape);

// The 40 box-drawing codes, exactly the characters of the four sets. Anything else
// (letters, blocks, the solid space) is empty ground for drawing.
constexpr bool isLineChar(std::uint8_t c) { return c >= 179 && c <= 218; }

// Where a line character first occurs in the four sets; set 0 for any other code.
// First occurrence matters: the strokes shared by two sets (179, 196, 186, 205)
// belong to the lower-numbered set.
struct LinePlace {
  int set = 0;
  int shape = 0;
};
LinePlace findLineChar(std::uint8_t c);

// The line set of draw mode: the active character set when it is a line set, else
// single lines.
constexpr int drawSetFor(int activeCharacterSet) {
  return activeCharacterSet >= 1 && activeCharacterSet <= kLineSets ? activeCharacterSet : 1;
}

// Stroke styles are fixed by set number rather than read from the glyphs.
constexpr bool doubleHorizontal(int set) { return set == 2 || set == 3; }
constexpr bool doubleVertical(int set) { return set == 2 || set == 4; }
constexpr int setWithStrokes(bool horizontalDouble, bool verticalDouble) {
  if (horizontalDouble) return verticalDouble ? 2 : 3;
  return verticalDouble ? 4 : 1;
}

// The twelve arm rules, 1-12: rules 1-4 add a down, up, right or left arm; rules 5-12
// turn a straight piece into a corner (and otherwise add the arm). The first pair
// whose from-shape, in the given set, is the character turns it into the to-shape;
// a character no pair matches comes back unchanged.
std::uint8_t applyArmRule(int rule, std::uint8_t c, int set);

}  // namespace vx

#include "editor/line_sets.h"

#include <algorithm>

#include "editor/character_sets.h"

namespace vx {
namespace {

// The set whose first four characters are the crosses of line sets 1-4.
constexpr int kCrossesSet = 5;

LineSetString buildLineSets() {
  LineSetString sets{};
  for (int s = 1; s <= kLineSets; ++s) {
    const CharacterSet& source = characterSet(s);
    const auto base = static_cast<std::size_t>((s - 1) * kLineShapes);
    std::copy(source.begin(), source.end(), sets.begin() + static_cast<std::ptrdiff_t>(base));
    sets[base + kLineShapes - 1] = characterSet(kCrossesSet)[static_cast<std::size_t>(s - 1)];
  }
  return sets;
}

struct ShapePair {
  std::uint8_t from, to;
};
using ArmRule = std::array<ShapePair, 4>;

// Shape positions, tried in order. Rules 5-12 are named after the move that laid the
// straight piece and the move that leaves it: a horizontal laid moving left and left
// upwards becomes a bottom-left corner, and so on.
constexpr std::array<ArmRule, 12> kArmRules = {{
    {{{3, 7}, {4, 8}, {5, 10}, {9, 11}}},   // 1: add a down arm
    {{{1, 7}, {2, 8}, {5, 9}, {10, 11}}},   // 2: add an up arm
    {{{2, 10}, {4, 9}, {6, 7}, {8, 11}}},   // 3: add a right arm
    {{{1, 10}, {3, 9}, {6, 8}, {7, 11}}},   // 4: add a left arm
    {{{5, 3}, {1, 7}, {2, 8}, {10, 11}}},   // 5: came left, leaves up
    {{{5, 4}, {1, 7}, {2, 8}, {10, 11}}},   // 6: came right, leaves up
    {{{5, 1}, {3, 7}, {4, 8}, {9, 11}}},    // 7: came left, leaves down
    {{{5, 2}, {3, 7}, {4, 8}, {9, 11}}},    // 8: came right, leaves down
    {{{6, 2}, {1, 10}, {3, 9}, {7, 11}}},   // 9: came up, leaves left
    {{{6, 4}, {1, 10}, {3, 9}, {7, 11}}},   // 10: came down, leaves left
    {{{6, 1}, {2, 10}, {4, 9}, {8, 11}}},   // 11: came up, leaves right
    {{{6, 3}, {2, 10}, {4, 9}, {8, 11}}},   // 12: came down, leaves right
}};

}  // namespace

const LineSetString& lineSets() {
  static const LineSetString sets = buildLineSets();
  return sets;
}

std::uint8_t lineChar(int set, int shape) {
  set = std::clamp(set, 1, kLineSets);
  shape = std::clamp(shape, 1, kLineShapes);
  return lineSets()[static_cast<std::size_t>((set - 1) * kLineShapes + shape - 1)];
}

LinePlace findLineChar(std::uint8_t c) {
  const LineSetString& sets = lineSets();
  const auto* at = std::find(sets.begin(), sets.end(), c);
  if (at == sets.end()) return {};
  const int index = static_cast<int>(at - sets.begin());
  return LinePlace{index / kLineShapes + 1, index % kLineShapes + 1};
}

std::uint8_t applyArmRule(int rule, std::uint8_t c, int set) {
  if (rule < 1 || rule > static_cast<int>(kArmRules.size())) return c;
  for (const ShapePair& pair : kArmRules[static_cast<std::size_t>(rule - 1)])
    if (lineChar(set, pair.from) == c) return lineChar(set, pair.to);
  return c;
}

}  // namespace vx

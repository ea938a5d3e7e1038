#include "editor/animator/usage_display.h"

#include <algorithm>
#include <span>

#include "core/bios.h"
#include "display/console.h"
#include "editor/editor.h"

namespace vx {
namespace {

constexpr int kUsageColumn = 51;
constexpr int kUsageRow = 24;
// The spaces that stand where " (limit)" would be, so the text keeps its length.
constexpr int kLimitPadding = 8;
// Every count fits five characters: exact up to 99999, then at most four digits and a
// unit letter.
constexpr std::size_t kCountWidth = 5;
constexpr int kExactBelow = 100000;
// Millions need no more than four digits: an int counts to 2147M.
constexpr int kUnitSizes[] = {1000, 1000000};
constexpr char kUnitLetters[] = {'K', 'M'};

}  // namespace

std::string compactCount(int n) {
  n = std::max(n, 0);
  if (n < kExactBelow) return std::to_string(n);
  int unit = 0;
  for (; n / kUnitSizes[unit] >= kExactBelow / 10; ++unit) {}
  return std::to_string(n / kUnitSizes[unit]) + kUnitLetters[unit];
}

std::string recordCountText(int n) {
  const std::string text = compactCount(n);
  const char pad = n < kExactBelow ? '0' : ' ';
  return std::string(kCountWidth - std::min(text.size(), kCountWidth), pad) + text;
}

std::string usageText(const AnimationBuffer& b) {
  std::string text = "Used:" + recordCountText(b.used);
  if (b.limit != b.used) text += " (" + recordCountText(b.limit) + ")";
  return text + "  Free:" + recordCountText(b.capacity - b.used);
}

void showUsage(Editor& e) {
  if (!e.animation.animationMode || e.area.fullScreenEditing) return;
  Display& d = e.platform.display;
  cursorHidden(d);
  biosSetCursor(d, kUsageColumn, kUsageRow);
  Page row{};
  int column = kUsageColumn;
  if (e.animation.limit == e.animation.used) {
    putText(row, std::string(kLimitPadding, ' '), 0, 1, column);
    column += kLimitPadding;
  }
  const std::string text = usageText(e.animation);
  putText(row, text, e.ui.scheme[slot::AnimatorStatus], 1, column);
  const int start = cellOffset(kUsageColumn, 1);
  const int end = cellOffset(column, 1) + static_cast<int>(text.size()) * 2;
  copyToDisplay(e.ui.video, std::span<const std::uint8_t>(row.data() + start, static_cast<std::size_t>(end - start)),
                cellOffset(kUsageColumn, kUsageRow));
  biosSetCursor(d, std::min(column + static_cast<int>(text.size()), kColumns), kUsageRow);
}

}  // namespace vx

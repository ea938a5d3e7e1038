/*
 * Fills a ruler of one byte per column with the no-stop mark, then overwrites the stops.
 */
#include "picture/edit_state.h"

namespace vx {
namespace {

constexpr int kStopSpacing = 10;

}  // namespace

std::string defaultRuler() {
  std::string ruler(kColumns, static_cast<char>(kNoTabStop));
  // Column 80 lands at index 79.
  for (int column = kStopSpacing; column <= kColumns; column += kStopSpacing)
    ruler[static_cast<std::size_t>(column - 1)] = static_cast<char>(kTabStop);
  return ruler;
}

}  // namespace vx

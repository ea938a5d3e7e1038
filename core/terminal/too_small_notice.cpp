#include "core/terminal/too_small_notice.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string_view>

namespace vx {
namespace {

// Longest first; the first that fits the room is shown.
constexpr std::string_view kNotices[] = {
    "The terminal must be at least 80 x 25 to show this program; please enlarge it.",
    "Please enlarge the terminal to 80 x 25.",
    "Needs 80 x 25",
};
// When not even the shortest sentence fits, the size alone, cut to the width.
constexpr std::string_view kLastResort = "80x25";

// The words of text, filled greedily into lines of at most width; nothing when a word
// is longer than a line or the lines are more than rows.
std::optional<std::vector<std::string>> wrapped(std::string_view text, int columns, int rows) {
  const auto width = static_cast<std::size_t>(columns);
  std::vector<std::string> lines;
  std::istringstream words{std::string(text)};
  std::string word;
  while (words >> word) {
    if (word.size() > width) return std::nullopt;
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= width)
      lines.back() += " " + word;
    else
      lines.push_back(word);
  }
  if (lines.size() > static_cast<std::size_t>(rows)) return std::nullopt;
  return lines;
}

}  // namespace

std::vector<std::string> tooSmallNotice(int columns, int rows) {
  if (columns < 1 || rows < 1) return {};
  for (std::string_view notice : kNotices)
    if (auto lines = wrapped(notice, columns, rows)) return *lines;
  return {std::string(kLastResort.substr(0, std::min<std::size_t>(kLastResort.size(), static_cast<std::size_t>(columns))))};
}

}  // namespace vx

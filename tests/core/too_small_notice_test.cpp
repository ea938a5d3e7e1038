#include "core/terminal/too_small_notice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace vx {
namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += (all.empty() ? "" : " ") + line;
  return all;
}

// Every size short of 80 x 25: the notice fits, says something, and reads as one of
// the sentences with its words whole (or, in the tiniest corners, the size alone).
TEST(TooSmallNotice, FitsEveryTerminalSmallerThanThePicture) {
  const std::string sentences[] = {
      "The terminal must be at least 80 x 25 to show this program; please enlarge it.",
      "Please enlarge the terminal to 80 x 25.",
      "Needs 80 x 25",
  };
  for (int columns = 1; columns <= 100; ++columns) {
    for (int rows = 1; rows <= 30; ++rows) {
      if (columns >= 80 && rows >= 25) continue;
      const auto lines = tooSmallNotice(columns, rows);
      const std::string where = std::to_string(columns) + " x " + std::to_string(rows);
      ASSERT_FALSE(lines.empty()) << where;
      ASSERT_LE(lines.size(), static_cast<std::size_t>(rows)) << where;
      for (const std::string& line : lines) ASSERT_LE(line.size(), static_cast<std::size_t>(columns)) << where;
      const std::string text = joined(lines);
      const bool sentence = std::find(std::begin(sentences), std::end(sentences), text) != std::end(sentences);
      ASSERT_TRUE(sentence || std::string("80x25").starts_with(text)) << where << ": " << text;
    }
  }
  // The longest sentence whenever it fits: the sizes users met it cut at.
  EXPECT_EQ(joined(tooSmallNotice(60, 20)), sentences[0]);
  EXPECT_EQ(joined(tooSmallNotice(70, 20)), sentences[0]);
  EXPECT_EQ(tooSmallNotice(79, 24).size(), 1u);
}

}  // namespace
}  // namespace vx

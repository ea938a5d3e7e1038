// Pages written by the ANSI writer and loaded back by the ANSI reader come back as they
// were, with every combination of the save questions, and the files keep their line
// length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "core/drawing_platform.h"
#include "core/platform.h"
#include "display/ansi_terminal.h"
#include "formats/ansi_reader.h"
#include "formats/ansi_writer.h"
#include "vt_terminal.h"

namespace vx {
namespace {

using QuietPlatform = DrawingPlatform;

struct NamedPage {
  std::string name;
  Page page;
};

// Plays the bytes through the reader onto a display cleared to grey on black.
Page readBack(QuietPlatform& platform, std::string_view file) {
  AnsiTerminal terminal;
  AnsiReadSetup setup;
  readAnsi(platform.display.memory, terminal, setup, std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  return platform.display.memory;
}

void setCell(Page& page, int column, int row, std::uint8_t character, Attribute attribute) {
  page[cellOffset(column, row)] = character;
  page[cellOffset(column, row) + 1] = attribute;
}

// Pictures no artist draws but a writer must survive: every code in every attribute,
// and random runs of equal cells, many of them blanks, some up to column 80.
std::vector<NamedPage> syntheticPages() {
  std::vector<NamedPage> pages;
  NamedPage every{"every code and attribute", {}};
  for (int i = 0; i < kColumns * kRows; ++i) {
    setCell(every.page, i % kColumns + 1, i / kColumns + 1, static_cast<std::uint8_t>(i), static_cast<Attribute>(i * 7));
  }
  pages.push_back(every);

  std::mt19937 random(20240611);
  const std::uint8_t characters[] = {' ', ' ', ' ', 0, 255, 'x', 1, 27, '[', 219, 10, 13};
  for (int n = 0; n < 4; ++n) {
    NamedPage runs{"random runs " + std::to_string(n), {}};
    int filled = 0;
    while (filled < kColumns * kRows) {
      const int length = 1 + static_cast<int>(random() % (n % 2 ? 90 : 12));
      const std::uint8_t character = characters[random() % std::size(characters)];
      // Mostly black backgrounds, so that skipped blanks and colour changes both occur.
      const Attribute attribute = static_cast<Attribute>(random() % 3 ? random() & 0x8F : random() & 0xFF);
      for (int i = 0; i < length && filled < kColumns * kRows; ++i, ++filled) {
        setCell(runs.page, filled % kColumns + 1, filled / kColumns + 1, character, attribute);
      }
    }
    pages.push_back(runs);
  }
  return pages;
}

// Every picture of the corpus as the reader shows it, loaded once for all cases.
const std::vector<NamedPage>& pages() {
  static const std::vector<NamedPage> all = [] {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(VX_CORPUS_DIR)) {
      std::string extension = entry.path().extension().string();
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      // Raw screen files are not ANSI text; every other file loads as ANSI.
      if (entry.is_regular_file() && extension != ".BIN" && extension != ".BSV" && extension != ".COM" &&
          extension != ".VX") {
        files.push_back(entry.path());
      }
    }
    std::sort(files.begin(), files.end());
    std::vector<NamedPage> loaded;
    QuietPlatform platform;
    for (const fs::path& path : files) {
      std::ifstream in(path, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      loaded.push_back({path.filename().string(), readBack(platform, bytes)});
    }
    for (NamedPage& page : syntheticPages()) loaded.push_back(std::move(page));
    return loaded;
  }();
  return all;
}

TEST(AnsiRoundTrip, CorpusIsThere) { EXPECT_GT(pages().size(), 50u); }


std::string describeCell(std::uint8_t character, Attribute attribute) {
  return std::to_string(character) + "/" + std::to_string(attribute);
}

// The first cell that differs, or an empty text.
// Without absolute positions a control glyph in column 80 is written as its blank.
std::string firstDifference(const Page& original, const Page& shown, const SaveRegion& region, bool lastColumnGlyphsBlank) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const int outColumn = column - region.left + 1;
      const int outRow = row - region.top + 1;
      const bool inside = column >= region.left && column <= region.right && row >= region.top && row <= region.bottom;
      const int shownOffset = cellOffset(outColumn, outRow);
      if (inside && !(row == kRows && column == kColumns)) {
        const int offset = cellOffset(column, row);
        const bool glyphsBlank = lastColumnGlyphsBlank && outColumn == kColumns;
        if (!test::showsAsWritten(cellAt(original, column, row), cellAt(shown, outColumn, outRow), glyphsBlank)) {
          return "cell " + std::to_string(column) + "," + std::to_string(row) + " was " +
                 describeCell(original[offset], original[offset + 1]) + ", came back " +
                 describeCell(shown[shownOffset], shown[shownOffset + 1]);
        }
      }
    }
  }
  // Nothing may land outside the rectangle the region was drawn to but a blank on black
  // (without absolute positions one may follow a last row that ends in column 80).
  const int width = region.right - region.left + 1;
  const int height = region.bottom - region.top + 1;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (column <= width && row <= height) continue;
      const int offset = cellOffset(column, row);
      if (shown[offset] != ' ' || (shown[offset + 1] & 0x70) != 0) {
        return "stray cell at " + std::to_string(column) + "," + std::to_string(row);
      }
    }
  }
  return {};
}

// Lines of the file without their CR LF; a file that ends with CR LF has no empty
// line after it.
std::vector<std::string_view> fileLines(std::string_view file) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = file.find("\r\n", start)) != std::string_view::npos; start = end + 2) {
    lines.push_back(file.substr(start, end - start));
  }
  if (start < file.size()) lines.push_back(file.substr(start));
  return lines;
}

// The end of file is added to the last line without the check.
constexpr std::size_t kEndOfFileBytes = 10;  // ESC[0m ESC[255D

using Combination = std::tuple<VideoPreparation, int, int>;

class AnsiRoundTrip : public testing::TestWithParam<Combination> {};

TEST_P(AnsiRoundTrip, PagesComeBackAndLinesKeepTheirLength) {
  const auto [preparation, lineLength, speed] = GetParam();
  // The whole page in its two heights, a block away from the corner, and a single row.
  const SaveRegion regions[] = {{1, 1, 80, 23}, {1, 1, 80, 25}, {7, 4, 66, 19}, {1, 12, 80, 12}};
  QuietPlatform platform;
  int failures = 0;
  for (const NamedPage& page : pages()) {
    for (const SaveRegion& region : regions) {
      if (failures >= 5) return;
      platform.display.memory = page.page;
      AnsiWriterSettings settings;
      settings.videoPreparation = preparation;
      settings.maxLineLength = lineLength;
      settings.displaySpeed = speed;
      std::string file;
      const AnsiWriteResult result = writeRegion(platform.display.memory, stringSink(file), settings, region, true);
      const std::string where = page.name + " rows " + std::to_string(region.top) + "-" +
                                std::to_string(region.bottom) + " columns " + std::to_string(region.left) + "-" +
                                std::to_string(region.right);
      ASSERT_EQ(result.saveErrorCode, 0) << where;

      const std::string difference =
          firstDifference(page.page, readBack(platform, file), region, preparation == VideoPreparation::None);
      if (!difference.empty()) {
        ADD_FAILURE() << where << ": " << difference;
        ++failures;
      }
      if (lineLength <= kLongestLineLimit) {
        const std::vector<std::string_view> lines = fileLines(file);
        for (std::size_t i = 0; i < lines.size(); ++i) {
          const std::size_t limit = lineLength + (i + 1 == lines.size() ? kEndOfFileBytes : 0);
          if (lines[i].size() > limit) {
            ADD_FAILURE() << where << ": line " << i + 1 << " has " << lines[i].size() << " bytes";
            ++failures;
            break;
          }
        }
      }
    }
  }
}

std::string combinationName(const testing::TestParamInfo<Combination>& info) {
  const auto& [preparation, lineLength, speed] = info.param;
  const char* names[] = {"", "Clear", "Home", "None"};
  return std::string(names[static_cast<int>(preparation)]) + "_Line" +
         (lineLength == kNoLineLimit ? std::string("None") : std::to_string(lineLength)) + "_Speed" +
         std::to_string(speed);
}

INSTANTIATE_TEST_SUITE_P(Settings, AnsiRoundTrip,
                         testing::Combine(testing::Values(VideoPreparation::Clear, VideoPreparation::Home,
                                                          VideoPreparation::None),
                                          testing::Values(kNoLineLimit, 255, 80, 40, 32), testing::Values(0, 3)),
                         combinationName);

}  // namespace
}  // namespace vx

// The help file the build writes from help/topics, and the quick reference's pictures.
#include "help/help_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "core/cell.h"
#include "display/video.h"
#include "formats/crunched.h"
#include "help/quick_reference_art.h"

namespace vx {
namespace {

std::vector<std::uint8_t> builtHelpFile() {
  // A file that can't be opened gives an empty vector, which the size check in the test then
  // reports.
  std::ifstream in(VX_HELP_FILE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HelpFile, EveryPageStandsAtItsIndexAndFitsItsBox) {
  const std::vector<std::uint8_t> file = builtHelpFile();
  // Must stop the test on a mismatch, because the page offsets below index into the file without a
  // check of their own.
  ASSERT_EQ(file.size(), static_cast<std::size_t>(help::kHelpFileSize));
  for (int context = help::kFirstTopicContext; context <= help::kLastTopicContext; ++context) {
    const help::Topic& t = *help::topicFor(context);
    for (int page = t.firstPage; page < t.firstPage + t.pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      const auto from = file.begin() + help::kPageOffsets[static_cast<std::size_t>(page)];
      const std::vector<std::uint8_t> bytes(from, from + help::pageLength(page));
      ASSERT_LE(bytes.size(), static_cast<std::size_t>(help::kMaxPageBytes));
      // Each picture starts by setting its background: the index meets a page's start.
      EXPECT_EQ(bytes.front(), crunched::kFirstBackgroundCode);
      // Drawn where the help screen draws it, nothing falls outside the box's inside.
      Page blank{}, drawn{};
      decodeCrunched(bytes, drawn, t.column + 1, t.row + 1, identityColourMap());
      for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
          // The picture's first cell is one right of and one below t.column and t.row. A box with
          // column 10 and width 5 therefore has columns 11 to 15 inside.
          const bool inside = column > t.column && column <= t.column + t.width && row > t.row && row <= t.row + t.height;
          if (!inside) {
            ASSERT_EQ(cellAt(drawn, column, row), cellAt(blank, column, row)) << column << "," << row;
          }
        }
    }
  }
}

TEST(QuickReference, PagesAreWhatTheEncoderMakesOfThem) {
  for (int page = 1; page <= kQuickReferencePages; ++page) {
    // Page 1 is drawn from the top row, the later pages from the body row. Decoding and encoding
    // must use the same top.
    const int top = page == 1 ? 1 : kQuickReferenceBodyRow;
    Page drawn{};
    const auto art = quickReferencePage(page);
    decodeCrunched(art, drawn, 1, top, identityColourMap());
    // A round trip: drawing the stored bytes and encoding the result down to the last row must
    // give the same bytes back. Art that draws the right picture but is encoded differently fails
    // too.
    EXPECT_EQ(encodeCrunched(drawn, 1, top, kColumns, kRows), std::vector<std::uint8_t>(art.begin(), art.end()))
        << page;
  }
}

}  // namespace
}  // namespace vx

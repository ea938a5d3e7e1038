// Pictures full of characters in column 80, loaded as Binary and saved as ANSI with
// every kind of answer, show the editor's picture both on the PC console (the
// project's own interpreter wraps as soon as column 80 is written) and on a VT-style
// terminal (libvterm holds the wrap until it prints again).
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>

#include "core/drawing_platform.h"
#include "display/ansi_terminal.h"
#include "editor/load_save.h"
#include "formats/ansi_reader.h"
#include "temp_dir.h"
#include "tests/editor_rig.h"
#include "vt_terminal.h"

#ifdef VX_HAVE_VTERM
namespace vx {
namespace {

using test::TempDir;

// A screen image of what is hard after column 80: rows that end in column 80 and are
// followed by blanks to step over, blank rows, control glyphs, coloured runs.
std::string randomScreenImage(std::mt19937& random) {
  const std::uint8_t characters[] = {' ', ' ', ' ', ' ', 0, 255, 'x', 'Q', 1, 4, 9, 27, 127, '[', 176, 219};
  std::string cells(kPageBytes, '\0');
  auto put = [&cells](int column, int row, std::uint8_t character, Attribute attribute) {
    cells[static_cast<std::size_t>(cellOffset(column, row))] = static_cast<char>(character);
    cells[static_cast<std::size_t>(cellOffset(column, row)) + 1] = static_cast<char>(attribute);
  };
  for (int row = 1; row <= kRows; ++row) {
    const bool blankRow = random() % 5 == 0;
    for (int column = 1; column <= kColumns;) {
      const int length = 1 + static_cast<int>(random() % 12);
      std::uint8_t character = characters[random() % std::size(characters)];
      // Mostly black backgrounds, so that blanks are stepped over.
      auto attribute = static_cast<Attribute>(random() % 3 ? random() & 0x8F : random() & 0xFF);
      if (blankRow) character = ' ', attribute = 0x07;
      for (int i = 0; i < length && column <= kColumns; ++i) put(column++, row, character, attribute);
    }
    if (!blankRow && random() % 4 != 0) {
      const std::uint8_t last = random() % 5 == 0 ? 1 : static_cast<std::uint8_t>('A' + random() % 26);
      put(kColumns, row, last, static_cast<Attribute>(random() & 0x7F));
    }
  }
  return cells;
}

// The first cell of rows 1-23 a terminal shows otherwise than the picture, or nothing.
// Control glyphs show as their blanks on a VT-style terminal, and in column 80 on both
// kinds when the file may not position absolutely.
template <typename ShownCell>
std::string firstDifference(const test::EditorRig& rig, ShownCell shown, bool vtStyle, bool lastColumnGlyphsBlank) {
  for (int row = 1; row <= kNormalEditRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell picture = rig.pageCell(1, column, row);
      const bool glyphsBlank = vtStyle || (column == kColumns && lastColumnGlyphsBlank);
      if (!test::showsAsWritten(picture, shown(column, row), glyphsBlank)) {
        return "cell " + std::to_string(column) + "," + std::to_string(row) + " is " + std::to_string(picture) +
               ", shows " + std::to_string(shown(column, row));
      }
    }
  }
  return {};
}

TEST(AnsiVtPlayback, PicturesWithColumn80ShowAlikeOnBothKindsOfTerminal) {
  TempDir dir;
  std::mt19937 random(20261222);
  const VideoPreparation preparations[] = {VideoPreparation::Clear, VideoPreparation::Home, VideoPreparation::None};
  const int lineLengths[] = {33, 40, 80, kLongestLineLimit, kNoLineLimit};
  for (int picture = 0; picture < 4; ++picture) {
    dir.write("PIC.BIN", randomScreenImage(random));
    test::EditorRig rig("");
    ASSERT_TRUE(rig.platform->files.changeDirectory(dir.dos("")));
    ASSERT_TRUE(loadFile(rig.e(), dir.dos("PIC.BIN"), "Load Screen", true)) << rig.e().ui.message.pendingMessage;
    for (const VideoPreparation preparation : preparations) {
      for (const int lineLength : lineLengths) {
        rig.e().loadSave.maxLineLength = lineLength;
        rig.e().loadSave.displaySpeed = static_cast<int>(random() % 3);
        SaveRequest request;
        request.format = 'A';
        request.videoPreparation = preparation;
        request.region = SaveRegion{1, 1, kColumns, kNormalEditRows};
        saveFile(rig.e(), dir.dos("OUT.ANS"), request);
        const std::string file = dir.read("OUT.ANS");
        const std::string where = "picture " + std::to_string(picture) + ", preparation " +
                                  std::to_string(static_cast<int>(preparation)) + ", line length " +
                                  std::to_string(lineLength) + ": ";
        const bool positions = preparation != VideoPreparation::None;

        DrawingPlatform pc;
        AnsiTerminal terminal;
        AnsiReadSetup setup;
        readAnsi(pc.display.memory, terminal, setup, std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
        auto pcCell = [&pc](int column, int row) { return cellAt(pc.display.memory, column, row); };
        EXPECT_EQ(firstDifference(rig, pcCell, false, !positions), "") << where << "PC console";

        test::VtTerminal vt;
        vt.play(file);
        auto vtCell = [&vt](int column, int row) { return vt.cell(column, row); };
        EXPECT_EQ(firstDifference(rig, vtCell, true, !positions), "") << where << "VT-style terminal";
      }
    }
  }
}

}  // namespace
}  // namespace vx
#endif

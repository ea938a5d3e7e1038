// The editor with SAUCE records: Alt-L names the art and takes its iCE flag, which the
// --ice switch overrides; Alt-S signs ANSI and Binary saves only when asked to.
#include <gtest/gtest.h>

#include "editor/load_save.h"
#include "formats/sauce.h"
#include "tests/editor_rig.h"
#include "tests/temp_dir.h"

namespace vx {
namespace {

using test::EditorRig;
using test::TempDir;

// Some programs leave out the Ctrl-Z before the record (eof false).
std::string signedPicture(bool ice, bool eof = true) {
  SauceWriting writing{true, "Blue Moon", "Ann", "Moonlight"};
  const std::string art = "\x1b[5;44;33mMOON\x1b[0m\r\n";
  const std::string trailer =
      sauceTrailer(sauceForPicture(writing, SaucePicture::Ansi, static_cast<std::uint32_t>(art.size()), 80, 1, ice));
  return art + (eof ? trailer : trailer.substr(1));
}

SauceScan scanOf(const std::string& bytes) { return scanSauce(std::vector<std::uint8_t>(bytes.begin(), bytes.end())); }

TEST(SauceInTheEditor, LoadNamesTheArtAndTakesItsIceFlag) {
  TempDir dir;
  dir.write("ICE.ANS", signedPicture(true));
  dir.write("PLAIN.ANS", signedPicture(false, false));
  dir.write("BARE.ANS", "\x1b[5;44;33mMOON");
  for (const bool iceSwitch : {false, true}) {
    SCOPED_TRACE(iceSwitch);
    EditorRig s("");
    s.e().loadSave.iceColours = iceSwitch;
    struct Step {
      const char* file;
      std::string message;
      bool ice;
    };
    for (const Step& step : {Step{"ICE.ANS", "ICE.ANS Loaded  \"Blue Moon\" by Ann, Moonlight", true},
                             Step{"BARE.ANS", "BARE.ANS Loaded", iceSwitch},
                             Step{"PLAIN.ANS", "PLAIN.ANS Loaded  \"Blue Moon\" by Ann, Moonlight", iceSwitch}}) {
      ASSERT_TRUE(loadFile(s.e(), dir.dos(step.file), "Load Screen", true));
      EXPECT_EQ(s.message(), step.message);
      EXPECT_EQ(s.display().iceColours, step.ice || iceSwitch) << step.file;
      // The cells keep their blink bit; only the showing changes. The record is not drawn.
      EXPECT_EQ(s.pageAttr(1, 1), 0x9E);
      EXPECT_EQ(s.screenText(2, 1, 5), "     ");
    }
  }
}

TEST(SauceInTheEditor, SavesAreSignedOnlyWhenAsked) {
  TempDir dir;
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked);
    EditorRig s("");
    s.e().loadSave.sauce = SauceWriting{asked, "Sun", "Ann", ""};
    s.put(1, 1, 1, 'S', 0x1E);
    SaveRequest request;
    request.region = SaveRegion{1, 1, kColumns, 23};
    for (const char format : {'A', 'B', 'V'}) {
      request.format = format;
      const std::string name = std::string("SUN.") + format;
      saveFile(s.e(), dir.dos(name), request);
      const SauceScan scan = scanOf(dir.read(name));
      // A Vexilon file is the editor's own: it never carries a record.
      EXPECT_EQ(scan.record.has_value(), asked && format != 'V') << format;
      if (scan.record) {
        EXPECT_EQ(scan.record->title, "Sun");
        EXPECT_EQ(scan.record->dataType, format == 'A' ? sauce::DataCharacter : sauce::DataBinaryText);
      }
    }
  }
}

}  // namespace
}  // namespace vx

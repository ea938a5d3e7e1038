// The save and load commands on the headless machine, in a directory of their own:
// the questions as a person answers them, the files they leave and what comes back.
#include <gtest/gtest.h>

#include "file_size_limit.h"
#include "temp_dir.h"
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "display/layers.h"
#include "editor/load_save.h"
#include "editor/startup.h"
#include "formats/ansi_writer.h"
#include "tests/editor_rig.h"
#include "picture/page_writes.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::RigSetup;

using test::TempDir;

using Session = test::EditorRig;

RigSetup inDirectory(const TempDir& dir, std::vector<std::string> arguments = {}) {
  return RigSetup{.homeDirectory = dir.path.string(), .workDirectory = dir.path.string(), .arguments = std::move(arguments)};
}

// The whole editor on a script, until the script runs out.
Session runScript(const TempDir& dir, const std::string& script, std::vector<std::string> arguments = {}) {
  return Session::run(script, inDirectory(dir, std::move(arguments)));
}

// An editor past start-up, for calling the commands directly; the script answers them.
Session started(const TempDir& dir, const std::string& script = "") { return Session(script, inDirectory(dir)); }

void putText(Page& page, int column, int row, const std::string& text, Attribute attribute) {
  for (std::size_t i = 0; i < text.size(); ++i)
    setCellAt(page, column + static_cast<int>(i), row, makeCell(static_cast<std::uint8_t>(text[i]), attribute));
}

TEST(LoadSave, ReaderFollowsTheLastDotOfTheLastFourCharacters) {
  struct Case {
    const char* name;
    LoadKind kind;
  };
  const Case cases[] = {
      {"C:\\ART\\PIC.ANS", LoadKind::Ansi},  {"C:\\ART\\PIC.VX", LoadKind::Vexilon},
      {"C:\\ART\\PIC.BIN", LoadKind::Raw},   {"C:\\ART\\PIC.BSV", LoadKind::Raw},
      {"C:\\ART\\PIC.COM", LoadKind::Raw},   {"C:\\ART\\PIC.H", LoadKind::Ansi},
      {"C:\\ART\\PIC.XYZ", LoadKind::Ansi},  {"C:\\ART\\README", LoadKind::Ansi},
      {"C:\\ART\\PIC.", LoadKind::Ansi},     {"C:\\A.BIN\\PIC", LoadKind::Ansi},  // a dot of the directory
      {"C:\\ART\\PIC.BINX", LoadKind::Ansi}, {"C:\\ART\\P.VXA", LoadKind::Ansi},
      {"VX", LoadKind::Ansi},                {"", LoadKind::Ansi},
  };
  for (const Case& c : cases) EXPECT_EQ(loadKindOf(c.name), c.kind) << c.name;
}

TEST(LoadSave, EnterAtEveryQuestionSavesAnAnsiFile) {
  TempDir dir;
  Session s = runScript(dir, "AB<Alt-S><Enter><Enter><Enter><Enter>PIC<Enter>");
  EXPECT_EQ(s.message(), "PIC.ANS saved using 1 lines.");
  EXPECT_TRUE(s.e().pages.pageSaved[0]);
  EXPECT_TRUE(dir.read("PIC.ANS").starts_with("\x1b[40m\x1b[2J")) << "video preparation Clear";
  EXPECT_EQ(s.e().loadSave.maxLineLength.value_or(-1), 255);
  EXPECT_EQ(s.e().loadSave.displaySpeed.value_or(-1), 0);

  Session back = runScript(dir, "<Alt-L>PIC<Enter>");
  EXPECT_EQ(back.message(), "PIC.ANS Loaded");
  EXPECT_EQ(back.page()[0], 'A');
  EXPECT_EQ(back.page()[2], 'B');
  EXPECT_EQ(back.page()[3], 0x0F);
}

// The line-length default offered: the last answer, None after N, and 255 again after
// an ASCII save whatever was chosen before.
TEST(LoadSave, LineLengthDefaultIsRemembered) {
  struct Case {
    const char* script;
    const char* offered;
  };
  const Case cases[] = {
      {"<Alt-S><Enter><Enter>40<Enter><Enter>ONE<Enter><Alt-S>A<Enter>", "defaults 40) "},
      {"<Alt-S><Enter><Enter>N<Enter><Enter>ONE<Enter><Alt-S>A<Enter>", "defaults None) "},
      {"<Alt-S><Enter><Enter>40<Enter><Enter>ONE<Enter><Alt-S>IYTWO<Enter><Alt-S>A<Enter>", "defaults 255) "},
      {"<Alt-S><Enter><Enter>N<Enter><Enter>ONE<Enter><Alt-S>IYTWO<Enter><Alt-S>A<Enter>", "defaults 255) "},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Session s = runScript(dir, c.script);  // ends at the line-length question
    EXPECT_TRUE(s.screenText(24).starts_with("Maximum Output Line Length? (32-255 or None, " + std::string(c.offered)))
        << c.script << "\n" << s.screenText(24);
  }
}

TEST(LoadSave, OverwritingAsksFirst) {
  TempDir dir;
  dir.write("PIC.ANS", "the old picture");
  Session declined = runScript(dir, "X<Alt-S><Enter><Enter><Enter><Enter>PIC<Enter>N");
  EXPECT_EQ(dir.read("PIC.ANS"), "the old picture");
  EXPECT_EQ(declined.message(), "");
  EXPECT_FALSE(declined.e().pages.pageSaved[0]);
  Session agreed = runScript(dir, "X<Alt-S><Enter><Enter><Enter><Enter>PIC<Enter>Y");
  EXPECT_EQ(agreed.message(), "PIC.ANS saved using 1 lines.");
  EXPECT_NE(dir.read("PIC.ANS"), "the old picture");
}

// In full-screen editing the questions pop up over the picture and the file name is
// typed on its bottom rows; the file still gets the page.
TEST(LoadSave, FullScreenSaveWritesThePageNotTheDialog) {
  TempDir dir;
  Session s = runScript(dir, "<Ctrl-PrtSc><Ctrl-PgDn>Z<Alt-S>BFULL<Enter>");
  ASSERT_EQ(s.message(), "FULL.BIN saved");
  const std::string file = dir.read("FULL.BIN");
  ASSERT_EQ(file.size(), 4000u);
  EXPECT_TRUE(std::equal(file.begin(), file.end(), s.page().begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
  EXPECT_NE(file.find('Z'), std::string::npos);
}

TEST(LoadSave, BlockSaves) {
  TempDir dir;
  // A block of 10 x 3 at the top left, as the block command leaves it on the screen.
  Session binary = started(dir, "BBLK<Enter>");
  saveCommand(binary.e(), 1, 1, 10, 3, true);
  EXPECT_EQ(binary.message(), "BLK.BIN saved.  Block Width is 10 characters.");
  EXPECT_EQ(dir.read("BLK.BIN").size(), 60u);

  Session bsave = started(dir, "S");
  saveCommand(bsave.e(), 1, 1, 10, 3, true);
  EXPECT_EQ(bsave.message(), "BSave blocks REQUIRED to be full screen width (80 columns).");

  // No Vexilon form for a block: V is refused like any other key, Esc ends.
  Session vexilon = started(dir, "V<Esc>");
  vexilon.e().ui.message.pendingMessage.clear();
  saveCommand(vexilon.e(), 1, 1, 10, 3, true);
  EXPECT_EQ(vexilon.message(), "");
  EXPECT_FALSE(fs::exists(dir.path / "BLK.VX"));
}

TEST(LoadSave, TypedNameWithoutExtensionLoadsTheAnsiFile) {
  TempDir dir;
  dir.write("README.ANS", "HELLO");
  dir.write("README", "WRONG");
  Session s = runScript(dir, "<Alt-L>README<Enter>");
  EXPECT_EQ(s.message(), "README.ANS Loaded");
  EXPECT_EQ(s.screenText(1, 1, 5), "HELLO");
  EXPECT_EQ(s.page()[0], 'H');
  // The cells the reader recorded while drawing a picture are no recording.
  EXPECT_EQ(s.e().animation.used, 0);
  EXPECT_EQ(s.e().animation.limit, 0);
}

TEST(LoadSave, CommandLineFile) {
  TempDir dir;
  dir.write("PIC.ANS", "\x1b[1;33mSUN");
  Session loaded = runScript(dir, "", {"pic"});
  EXPECT_EQ(loaded.screenText(1, 1, 3), "SUN");
  EXPECT_EQ(loaded.page()[1], 0x0E);
  EXPECT_EQ(loaded.message(), "Press Alt-H for Available Commands.");  // no "Loaded" for this one
  EXPECT_TRUE(loaded.e().pages.pageSaved[0]);

  Session missing = runScript(dir, "", {"nothing"});
  EXPECT_EQ(missing.message(), "NOTHING  File does not exist.");
  EXPECT_EQ(missing.page()[0], ' ');
}

TEST(LoadSave, LoadAsksFirstWhenTheCurrentPageIsUnsaved) {
  TempDir dir;
  // The run ends while the question waits for its answer.
  Session asking = runScript(dir, "X<Alt-L>");
  EXPECT_TRUE(asking.screenText(24).starts_with("Current Screen has not been Saved. Continue? (Yes/No)")) << asking.screenText(24);
  Session declined = runScript(dir, "X<Alt-L>N");
  EXPECT_EQ(declined.page()[0], 'X');
  EXPECT_EQ(declined.message(), "");
  // A saved page is not asked about: the file selector comes at once.
  Session fresh = runScript(dir, "<Alt-L>");
  EXPECT_FALSE(fresh.screenText(24).starts_with("Current Screen")) << fresh.screenText(24);
}

// A Vexilon file replaces every page: unsaved work on another page is asked about too.
TEST(LoadSave, VexilonLoadAsksAboutOtherUnsavedPages) {
  TempDir dir;
  Session s = started(dir, "ALL.VX<Enter>N" "ALL.VX<Enter>Y");
  Editor& e = s.e();
  SaveRequest request;
  request.format = 'V';
  saveFile(e, dir.dos("ALL.VX"), request);
  ASSERT_EQ(s.message(), "ALL.VX saved");
  putText(writablePage(e.pages, 2), 1, 1, "WORK", 0x0F);
  e.pages.pageSaved[1] = false;

  loadCommand(e, "Load Screen", true);  // answered N
  EXPECT_EQ(pageImage(e.pages, 2)[0], 'W');
  EXPECT_FALSE(e.pages.pageSaved[1]);
  loadCommand(e, "Load Screen", true);  // answered Y
  EXPECT_EQ(s.message(), "ALL.VX Loaded");
  EXPECT_EQ(pageImage(e.pages, 2)[0], ' ');

  loadFile(e, dir.dos("ALL.VX"), "View Screen", false);
  EXPECT_EQ(s.message(), "Cannot View Screen a Vexilon file.");
}

// In Animator mode a Vexilon file asks before the recording goes: no keeps it.
TEST(LoadSave, VexilonLoadInAnimatorModeAsksAboutTheRecording) {
  TempDir dir;
  {
    Session s = started(dir);
    SaveRequest request;
    request.format = 'V';
    saveFile(s.e(), dir.dos("ALL.VX"), request);
    ASSERT_EQ(s.message(), "ALL.VX saved");
  }
  const std::string typed = "<Alt-J>TAB<Alt-L>YALL.VX<Enter>";
  Session asking = runScript(dir, typed);
  EXPECT_TRUE(asking.screenText(24).starts_with("Animation sequence will be lost.  Continue with Load"))
      << asking.screenText(24);
  Session declined = runScript(dir, typed + "N");
  EXPECT_TRUE(declined.e().animation.animationMode);
  EXPECT_EQ(declined.page()[0], 'A');
  Session accepted = runScript(dir, typed + "Y");
  EXPECT_EQ(accepted.message(), "ALL.VX Loaded");
  EXPECT_FALSE(accepted.e().animation.animationMode);
  EXPECT_EQ(accepted.page()[0], ' ');
}

TEST(LoadSave, MissingRawFileIsNotFoundAndLeavesThePage) {
  TempDir dir;
  Session s = started(dir);
  putText(writablePage(s.e().pages, s.e().pages.currentPage), 1, 1, "KEEP", 0x1E);
  const Page before = s.page();
  for (const char* name : {"NONE.BIN", "NONE.ANS", "NONE.COM"}) {
    s.e().ui.message.pendingMessage.clear();
    loadFile(s.e(), dir.dos(name), "Load Screen", true);
    EXPECT_EQ(s.message(), "File Not Found") << name;
    EXPECT_EQ(s.page(), before) << name;
  }
}

TEST(LoadSave, FailingSaveKeepsTheOldFileAndSaysWhy) {
  TempDir dir;
  dir.write("PIC.ANS", "the old picture");
  dir.write("PIC.BIN", "the old cells");
  Session s = started(dir);
  Page& page = writablePage(s.e().pages, s.e().pages.currentPage);
  for (int r = 1; r <= 23; ++r) putText(page, 1, r, std::string(80, static_cast<char>('A' + r % 26)), static_cast<Attribute>(r));
  s.e().pages.pageSaved.fill(false);
  refreshScreen(s.e().pages, s.e().colours, s.e().area, s.e().ui.video);
  for (const char format : {'A', 'B'}) {
    const std::string name = format == 'A' ? "PIC.ANS" : "PIC.BIN";
    {
      FileSizeLimit limit(64);
      SaveRequest request;
      request.format = format;
      request.region = SaveRegion{1, 1, 80, 23};
      saveFile(s.e(), dir.dos(name), request);
    }
    EXPECT_TRUE(s.message().ends_with(" error while saving " + name)) << s.message();
    EXPECT_FALSE(s.e().pages.pageSaved[0]);
  }
  EXPECT_EQ(dir.read("PIC.ANS"), "the old picture");
  EXPECT_EQ(dir.read("PIC.BIN"), "the old cells");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"PIC.ANS", "PIC.BIN"}));  // no temporaries left
}

// A named pipe waits in open() for its other end, with the terminal raw and no way out:
// wherever a name comes in (the command line, Alt-L, a save target and its name check,
// the macro file) it is refused at once.
TEST(LoadSave, APipeGivenAsAFileNameIsRefusedWithoutWaiting) {
  TempDir dir;
  for (const char* name : {"PIPE.ANS", "PIPE.VX", "VEXILONR.MAC"})
    ASSERT_EQ(mkfifo((dir.path / name).c_str(), 0644), 0) << name;
  struct Case {
    const char* script;
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {"", {"pipe.ans"}, "PIPE.ANS  Invalid path\\filename."},
      {"<Alt-L>PIPE<Enter>", {}, "Invalid path\\filename."},
      {"<Alt-L>PIPE.VX<Enter>", {}, "Invalid path\\filename."},
      {"X<Alt-S>BPIPE.ANS<Enter>", {}, "Invalid path\\filename."},
      {"X<Alt-S>VPIPE<Enter>", {}, "Invalid path\\filename."},
  };
  for (const Case& c : cases) {
    Session s = runScript(dir, c.script, c.arguments);
    EXPECT_EQ(s.message(), c.message) << c.script;
  }
  // Past the name check (a pipe put in the name's place after it), the load and the
  // save refuse it themselves.
  Session s = started(dir);
  const struct {
    const char* name;
    const char* message;
  } direct[] = {{"PIPE.ANS", "File Not Found"}, {"PIPE.VX", ""}};  // a Vexilon file that cannot be read beeps
  for (const auto& d : direct) {
    s.e().ui.message.pendingMessage.clear();
    loadFile(s.e(), dir.dos(d.name), "Load Screen", true);
    EXPECT_EQ(s.message(), d.message) << d.name;
  }
  for (const char format : {'B', 'V'}) {
    SaveRequest request;
    request.format = format;
    request.region = SaveRegion{1, 1, 80, 23};
    saveFile(s.e(), dir.dos("PIPE.ANS"), request);
    EXPECT_EQ(s.message(), "Directory Full error while saving PIPE.ANS") << format;  // the text of code 5
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"PIPE.ANS", "PIPE.VX", "VEXILONR.MAC"}));
}

// A message longer than the message line is cut off at its end. Wrapped, it scrolled
// the whole screen up a row, and a following save wrote that shifted screen.
TEST(LoadSave, ALongFileNameLoadedKeepsTheScreenInPlace) {
  TempDir dir;
  const std::string name = std::string(150, 'L') + ".ANS";
  std::string text = "TOP";
  for (int r = 2; r <= 23; ++r) text += "\r\n";
  dir.write(name, text + "BOTTOM");
  Session s = runScript(dir, "<Alt-L><Enter><Alt-S>BSHOT<Enter>");
  EXPECT_EQ(s.message(), "SHOT.BIN saved");
  const std::string shot = dir.read("SHOT.BIN");
  ASSERT_EQ(shot.size(), 4000u);
  std::string top, bottom;
  for (int c = 0; c < 6; ++c) {
    top += shot[static_cast<std::size_t>(c * 2)];
    bottom += shot[static_cast<std::size_t>(22 * kRowBytes + c * 2)];
  }
  EXPECT_EQ(top.substr(0, 3), "TOP");
  EXPECT_EQ(bottom, "BOTTOM");
  EXPECT_EQ(s.screenText(1, 1, 3), "TOP");
  EXPECT_EQ(s.screenText(23, 1, 6), "BOTTOM");
}

// What the ANSI writer promises for a cell: the character it writes, in the cell's
// colours; a blank only in its background, whose foreground cannot be seen.
bool sameAsWritten(std::uint8_t original, Attribute originalAttribute, std::uint8_t shown, Attribute shownAttribute) {
  const std::uint8_t expected = writtenCharacter(original, AnsiWriterSettings{}, true);
  if (shown != expected) return false;
  if (expected == ' ') return (shownAttribute & 0x70) == (originalAttribute & 0x70);
  return shownAttribute == originalAttribute;
}

// The first cell of rows 1..rows that differs, or an empty text.
std::string firstDifference(const Page& original, const Page& loaded, int rows, bool exact) {
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell was = cellAt(original, c, r), back = cellAt(loaded, c, r);
      const bool same = exact ? was == back
                              : sameAsWritten(cellCharacter(was), cellAttribute(was), cellCharacter(back), cellAttribute(back));
      if (!same) {
        return "cell " + std::to_string(c) + "," + std::to_string(r) + " was " + std::to_string(cellCharacter(was)) +
               "/" + std::to_string(cellAttribute(was)) + ", came back " + std::to_string(cellCharacter(back)) + "/" +
               std::to_string(cellAttribute(back));
      }
    }
  }
  return {};
}

std::vector<fs::path> corpusFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(VX_CORPUS_DIR))
    if (entry.is_regular_file() && entry.path().filename() != "INDEX.tsv") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Every corpus picture the editor can load goes out in each format and comes back as
// the same page: exactly for the raw and Vexilon forms, as the writer promises for ANSI.
TEST(LoadSave, CorpusRoundTrip) {
  TempDir dir;
  Session s = started(dir);
  Editor& e = s.e();
  int loaded = 0;
  for (const fs::path& file : corpusFiles()) {
    const std::string picture = "PICTURE" + file.extension().string();
    fs::copy_file(file, dir.path / picture, fs::copy_options::overwrite_existing);
    e.ui.message.pendingMessage.clear();
    loadFile(e, dir.dos(picture), "Load Screen", true);
    // A SAUCE record's credit may follow the word.
    if (s.message().find(" Loaded") == std::string::npos) continue;  // refused
    ++loaded;
    // The still picture as the page now holds it; the recording is not what is compared.
    e.animation.animationMode = false;
    e.animation.used = e.animation.limit = 0;
    const Page original = s.page();
    struct Form {
      char format;
      const char* name;
      bool exact;
    };
    for (const Form form : {Form{'A', "BACK.ANS", false}, Form{'B', "BACK.BIN", true}, Form{'O', "BACK.COM", true},
                            Form{'V', "BACK.VX", true}}) {
      refreshScreen(e.pages, e.colours, e.area, e.ui.video);  // the save writes what the screen shows
      SaveRequest request;
      request.format = form.format;
      request.region = SaveRegion{1, 1, kColumns, editRows(e.area)};
      saveFile(e, dir.dos(form.name), request);
      ASSERT_TRUE(s.message().starts_with(std::string(form.name) + " saved")) << file << " " << s.message();
      writablePage(e.pages, e.pages.currentPage).fill(0);
      loadFile(e, dir.dos(form.name), "Load Screen", true);
      e.animation.animationMode = false;
      const std::string difference = firstDifference(original, s.page(), editRows(e.area), form.exact);
      EXPECT_EQ(difference, "") << file.filename() << " as " << form.name;
      writablePage(e.pages, e.pages.currentPage) = original;
    }
    fs::remove(dir.path / picture);
  }
  EXPECT_GT(loaded, 50);
}

}  // namespace
}  // namespace vx

// Change directory, delete file and view screen on the headless editor, in a directory
// of their own: the names typed as a person types them, bad ones included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "help/help_contexts.h"
#include "tests/editor_rig.h"
#include "tests/temp_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::EditorRig;
using test::RigSetup;
using test::TempDir;

// Home and work directory are the same temporary directory, so a bare name in a key script and
// dir.path / name in a test mean the same file.
EditorRig runIn(const TempDir& dir, const std::string& keys) {
  return EditorRig::run(keys, RigSetup{.homeDirectory = dir.path.string(), .workDirectory = dir.path.string()});
}

TEST(FileCommands, ChangeDirectory) {
  struct Case {
    const char* typed;
    const char* endsIn;  // the current directory's end afterwards; empty: unchanged
  };
  // "C:\" can match only at the root, since a deeper path such as C:\SUB does not end in it. NOPE
  // does not exist, while FILE.ANS exists but is no directory; both must be refused alike.
  const Case cases[] = {
      {"SUB", "\\SUB"},
      {"SUB\\", "\\SUB"},
      {"C:\\", "C:\\"},  // the root keeps its backslash
      {"..", ""},        // the parent: checked below
      {"NOPE", nullptr},
      {"FILE.ANS", nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directory(dir.path / "SUB");
    dir.write("FILE.ANS", "x");
    const std::string start = dir.dos("");
    // AB is typed first to leave a known picture in row 1, which shows later whether the question
    // line or the message disturbed it.
    EditorRig rig = runIn(dir, std::string("AB<Alt-O>") + c.typed + "<Enter>");
    const std::string now = rig.e().platform.files.currentDirectory();
    // A null endsIn marks a name that must be refused: message, one beep, and the current
    // directory still equal to start.
    if (c.endsIn == nullptr) {
      EXPECT_EQ(rig.screenText(24, 1, 33), "Invalid Directory.  Press Any Key") << c.typed;
      EXPECT_EQ(rig.beeps(), 1) << c.typed;
      EXPECT_EQ(now, start) << c.typed;
      // A key puts the picture back.
      EditorRig after = runIn(dir, std::string("AB<Alt-O>") + c.typed + "<Enter>x");
      // The first run ends with the message still waiting for its key, so seeing what follows that
      // key takes a second run.
      EXPECT_EQ(after.screenText(1, 1, 2), "AB") << c.typed;
      EXPECT_EQ(after.e().keys.helpContext, help::Editing) << c.typed;
      continue;
    }
    // An empty endsIn stands for the parent, which is compared whole: ends_with("") would be true
    // of any directory.
    if (std::string(c.endsIn).empty()) EXPECT_EQ(now, DosFiles::dosPath(dir.path.parent_path().string())) << c.typed;
    else EXPECT_TRUE(now.ends_with(c.endsIn)) << c.typed << " gave " << now;
    EXPECT_EQ(rig.screenText(1, 1, 2), "AB") << c.typed;
    EXPECT_EQ(rig.message(), "") << c.typed;
  }
}

TEST(FileCommands, ChangeDirectoryRefusesADirectoryThatCannotBeEntered) {
  // Permission bits do not hold root back, so the refusal could not be provoked.
  if (geteuid() == 0) GTEST_SKIP() << "root enters every directory";
  TempDir dir;
  fs::create_directory(dir.path / "SHUT");
  fs::permissions(dir.path / "SHUT", fs::perms::none);
  EditorRig rig = runIn(dir, "<Alt-O>SHUT<Enter>");
  // Access comes back before dir goes out of scope, since whatever walks the tree, such as a
  // recursive removal, has to open SHUT.
  fs::permissions(dir.path / "SHUT", fs::perms::owner_all);
  EXPECT_EQ(rig.screenText(24, 1, 18), "Invalid Directory.");
}

TEST(FileCommands, DeleteFile) {
  struct Case {
    const char* name;
    const char* keys;
    bool gone;
    const char* message;
  };
  // In the second case A finds A.ANS, and the second Enter accepts the question as Y does. The
  // last two give no answer, because their message comes instead of the question.
  const Case cases[] = {
      {"confirmed", "<Alt-K>A.ANS<Enter>Y", true, ""},
      {"the default extension", "<Alt-K>A<Enter><Enter>", true, ""},
      {"not confirmed", "<Alt-K>A.ANS<Enter>N", false, ""},
      {"abandoned", "<Alt-K><Esc>", false, ""},
      {"read-only", "<Alt-K>RO.ANS<Enter>Y", false, "Read-Only File error while deleting C:RO.ANS"},
      {"missing", "<Alt-K>NONE.ANS<Enter>", false, "File does not exist."},
      {"a directory", "<Alt-K>SUB.ANS<Enter>", false, "Invalid path\\filename."},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("A.ANS", "a");
    dir.write("RO.ANS", "r");
    // POSIX lets a read-only file be unlinked when its directory is writable, so the refusal
    // expected here has to come from the editor's side.
    fs::permissions(dir.path / "RO.ANS", fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    fs::create_directory(dir.path / "SUB.ANS");
    EditorRig rig = runIn(dir, std::string("XY") + c.keys);
    // Only the read-only case watches RO.ANS. The others watch A.ANS, so the missing and directory
    // cases also prove that no other file was deleted in their place.
    const std::string target = std::string(c.keys).find("RO.") != std::string::npos ? "RO.ANS" : "A.ANS";
    EXPECT_EQ(!fs::exists(dir.path / target), c.gone) << c.name;
    EXPECT_TRUE(fs::is_directory(dir.path / "SUB.ANS")) << c.name;
    EXPECT_FALSE(fs::exists(dir.path / "NONE.ANS")) << c.name;
    EXPECT_EQ(rig.message(), c.message) << c.name;
    EXPECT_EQ(rig.screenText(1, 1, 2), "XY") << c.name;
  }
  TempDir dir;
  dir.write("DEMO.ANS", "d");
  // The script stops at the question, leaving its text and help context in place to be checked.
  EditorRig asked = runIn(dir, "<Alt-K>DEMO.ANS<Enter>");
  EXPECT_EQ(asked.screenText(24, 1, 49), "Do you really want to delete C:DEMO.ANS? (Yes/No)");
  EXPECT_EQ(asked.e().keys.helpContext, help::DeleteFile);
}

TEST(FileCommands, ViewScreenShowsThePictureUntilEnter) {
  TempDir dir;
  dir.write("PIC.ANS", "HELLO");
  const std::string prompt = "Press [ENTER] to Continue - Any other key to View";
  struct Case {
    const char* keys;  // after the file is chosen
    bool picture, popup;
  };
  const Case cases[] = {
      {"", true, true},
      {"x", true, false},      // the picture alone
      {"xy", true, true},      // the prompt again
      {"x<Enter>", false, false},
      {"<Enter>", false, false},
      {"<Click:L>", false, false},
  };
  for (const Case& c : cases) {
    EditorRig rig = runIn(dir, std::string("AB<Alt-V>PIC.ANS<Enter>") + c.keys);
    // Five cells are compared, so the blanks after AB prove that LLO of HELLO is gone too.
    EXPECT_EQ(rig.screenText(1, 1, 5), c.picture ? "HELLO" : "AB   ") << c.keys;
    EXPECT_EQ(rig.screenText(23).find(prompt) != std::string::npos, c.popup) << c.keys;
    // The view may change the screen only: on the page, column 3 stays blank where HELLO has its
    // first L.
    EXPECT_EQ(rig.pageChar(1, 1), 'A') << c.keys;
    EXPECT_EQ(rig.pageChar(3, 1), ' ') << c.keys;
  }
}

TEST(FileCommands, ViewScreenOfBadFiles) {
  TempDir dir;
  // The fixed seed gives the same garbage in every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string garbage(1 << 16, '\0');
  for (char& b : garbage) b = static_cast<char>(random());
  dir.write("JUNK.ANS", garbage);
  dir.write("JUNK.BIN", garbage.substr(0, 4000));
  dir.write("SHORT.BIN", "abc");
  dir.write("HUGE.ANS", std::string(8 << 20, '\xdb'));
  for (const char* name : {"JUNK.ANS", "JUNK.BIN", "SHORT.BIN", "HUGE.ANS"}) {
    // Enter for the raw files' width question, the view's prompt, and one to spare.
    EditorRig rig = runIn(dir, std::string("AB<Alt-V>") + name + "<Enter><Enter><Enter><Enter>");
    // Whatever the file held, the page and the picture are as they were.
    EXPECT_EQ(rig.pageChar(1, 1), 'A') << name;
    EXPECT_EQ(rig.pageChar(3, 1), ' ') << name;
    EXPECT_EQ(rig.screenText(1, 1, 3), "AB ") << name;
  }
  // A Vexilon file is not shown this way.
  EditorRig vx = runIn(dir, "AB<Alt-S>VPIC<Enter><Alt-V>PIC.VX<Enter>");
  // PIC.VX was saved by the same script, so it exists and the refusal is about its kind, not a
  // missing file.
  EXPECT_EQ(vx.message(), "Cannot View Screen a Vexilon file.");
  EXPECT_EQ(vx.screenText(1, 1, 2), "AB");
}

}  // namespace
}  // namespace vx

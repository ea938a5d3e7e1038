/*
 * Drives the file selector with scripted keys and mouse events and checks the chosen name, the
 * screen and the disk. The fixture owns a scratch directory and one FileSelectorState. A test
 * fills the directory, builds a UiRig from a script, and calls run(), which makes the directory
 * current on that rig and starts the selector. The answer is then read from the state and the list
 * from the rig's screen. Because the state outlives a single run, a test can also see what one run
 * hands to the next.
 */
#include "ui/file_selector.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/dos_files.h"
#include "formats/save_formats.h"
#include "ui/ui_rig.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::UiRig;

// Four different values, so that a field drawn in the colour of another kind is noticed.
constexpr Attribute kPatternColour = 0x40 + 26, kFileColour = 0x40 + 27, kDirectoryColour = 0x40 + 28,
                    kSelectedColour = 0x40 + 29;

// Column and row of list field n (1-126) of a screenful.
int fieldColumn(int n) { return 1 + 13 * ((n - 1) % 6); }
// Six fields to a row, 13 columns apart, from row 3 down. Field 74 is at column 14, row 15, and
// field 126 at column 66, row 23, which leaves rows 24 and 25 to the prompt.
int fieldRow(int n) { return 3 + (n - 1) / 6; }

class FileSelectorTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vxsel-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }

  void put(const std::string& rel, const std::string& bytes = "x") const { std::ofstream(dir + "/" + rel) << bytes; }
  std::set<std::string> onDisk() const {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path().lexically_relative(dir).string());
    return names;
  }
  std::string dos(const std::string& rest = "") const { return DosFiles::dosPath(dir) + rest; }

  // The selector in the scratch directory, on a rig fed by the keys.
  bool run(UiRig& rig, SelectorMode mode, char letter = 'A', const std::string& title = "Load Screen") {
    // Each rig has its own DosFiles, so the directory must be set again for every run. EXPECT is
    // used because ASSERT cannot return from a function with a result.
    EXPECT_TRUE(rig.platform.files.changeDirectory(dos()));
    return runFileSelector(rig.ui, state, title, defaultExtension(letter), mode);
  }
  // The name in list field n, blanks cut off.
  static std::string fieldText(const UiRig& rig, int n) {
    // A field shows 12 characters; the thirteenth column separates it from the next one.
    return test::trimRight(rig.text(fieldRow(n), fieldColumn(n), fieldColumn(n) + 11));
  }
  // What a file the chosen name opens holds.
  std::string contentsOfAnswer(UiRig& rig) {
    // Opening the answer through the same DOS layer proves that the name leads to the intended
    // file. The tests write a different short text into each file they must tell apart, so one
    // line is enough.
    DosFiles& files = rig.platform.files;
    const int handle = files.open(state.answer.name, OpenMode::Read);
    if (handle < 0) return "<cannot open>";
    std::string line;
    files.readLine(handle, line);
    files.close(handle);
    return line;
  }

  std::string dir;
  FileSelectorState state;
};

// The two files differ in the extension alone, so the contents show which rule was applied. README
// sorts first and is selected at the start. Once a listed name is edited it counts as typed: four
// backspaces turn "README.ANS" into "README", and the default extension is added again.
TEST_F(FileSelectorTest, ATypedNameGetsTheDefaultExtensionAndAListedNameIsTakenAsItIs) {
  put("README", "plain");
  put("README.ANS", "ansi");
  struct Case {
    const char* keys;
    std::string name, contents;
  };
  const Case cases[] = {
      {"readme<Enter>", dos("\\README.ANS"), "ansi"},
      {"<Enter>", dos("\\README"), "plain"},  // the first entry is selected
      {"<Right><Enter>", dos("\\README.ANS"), "ansi"},
      {"<Right><BS><BS><BS><BS><Enter>", dos("\\README.ANS"), "ansi"},  // "README" typed
  };
  for (const Case& c : cases) {
    UiRig rig(c.keys);
    EXPECT_TRUE(run(rig, SelectorMode::ExistingFile)) << c.keys;
    EXPECT_EQ(state.answer.name, c.name) << c.keys;
    EXPECT_EQ(contentsOfAnswer(rig), c.contents) << c.keys;
    EXPECT_EQ(state.answer.shortName, "C:" + c.name.substr(c.name.rfind('\\') + 1)) << c.keys;
  }
}

TEST_F(FileSelectorTest, TheListScreenShowsHelpPatternFilesAndPrompt) {
  put("A.ANS");
  put("B.BIN");
  fs::create_directory(dir + "/SUB");
  UiRig rig("<Esc>");
  // Fills the screen beforehand, so that the blank prompt rows checked below must have been
  // cleared by the selector.
  rig.fillScreen();
  EXPECT_FALSE(run(rig, SelectorMode::ExistingFile));
  // Esc leaves the list up; the prompt rows are cleared.
  EXPECT_EQ(rig.text(1).substr(0, 16), "Use \x18\x19\x1B\x1A arrows,");
  EXPECT_EQ(rig.attribute(80, 1), 0x40 + 3);
  const std::string pattern = dos("\\*.*");
  // The pattern is centred on 80 columns. One of 20 characters has 30 blanks before it; with an
  // odd length the spare blank falls on the right.
  EXPECT_EQ(test::trimRight(rig.text(2)), std::string((82 - pattern.size()) / 2 - 1, ' ') + pattern);
  EXPECT_EQ(rig.attribute(1, 2), kPatternColour);
  EXPECT_EQ(fieldText(rig, 1), "A.ANS");
  EXPECT_EQ(fieldText(rig, 2), "B.BIN");
  EXPECT_EQ(fieldText(rig, 3), "");  // a file list holds no directories
  EXPECT_EQ(rig.attribute(fieldColumn(1), 3), kSelectedColour);
  EXPECT_EQ(rig.attribute(fieldColumn(2), 3), kFileColour);
  EXPECT_EQ(test::trimRight(rig.text(24)), "");
  EXPECT_EQ(test::trimRight(rig.text(25)), "");
  EXPECT_TRUE(rig.ui.statusDirty);
  EXPECT_EQ(rig.ui.mouse.editRows, 23);
  // The list is still on the screen: messages keep to the message line until the edit
  // loop's next pass.
  EXPECT_TRUE(rig.ui.message.forceMessageLine);
  EXPECT_TRUE(rig.ui.message.pendingMessage.empty());
}

TEST_F(FileSelectorTest, TheEntryLineShowsTheSelectionAndThePromptWhileChoosing) {
  put("A.ANS");
  put("B.ANS");
  // The Wait lets the screen be looked at before the script ends with Esc.
  UiRig rig("<Right>x<Wait:10><Esc>");
  rig.platform.files.changeDirectory(dos());
  std::string row24, row25;
  Attribute bColour = 0, aColour = 0;
  // Each poll for a key records the screen before passing the call on, since Esc clears the prompt
  // rows and nothing would be left to check afterwards. The earlier function is copied into inner
  // before the assignment; calling the member from inside would recurse without end.
  rig.ui.keys.keyAvailable = [&, inner = rig.ui.keys.keyAvailable] {
    row24 = test::trimRight(rig.text(24));
    row25 = test::trimRight(rig.text(25));
    aColour = rig.attribute(fieldColumn(1), 3);
    bColour = rig.attribute(fieldColumn(2), 3);
    return inner();
  };
  runFileSelector(rig.ui, state, "Load Screen", ".ANS", SelectorMode::ExistingFile);
  EXPECT_EQ(row24, "Load Screen.  Type in filename (d:\\path\\filename.ext) or make selection above:");
  EXPECT_EQ(row25, "x");  // typing replaced the selected name, in the case typed
  EXPECT_EQ(aColour, kFileColour);
  EXPECT_EQ(bColour, kSelectedColour);
}

// A screenful holds 126 entries, so 200 files leave 74 for the second page. PgDn and PgUp move the
// selection by 126 and cut it to the list: 16 rows down and 3 fields right reach F099, and 99 +
// 126 = 225 is cut to 199.
TEST_F(FileSelectorTest, TwoHundredFilesPageBy126AndTheSelectionIsCutToTheLast) {
  for (int i = 0; i < 200; ++i) {
    char name[16];
    // Three digits with leading zeros make the order by name the same as the order by number.
    std::snprintf(name, sizeof name, "F%03d.ANS", i);
    put(name, name);
  }
  {
    UiRig rig("<Esc>");
    run(rig, SelectorMode::ExistingFile);
    EXPECT_EQ(fieldText(rig, 1), "F000.ANS");
    EXPECT_EQ(fieldText(rig, 126), "F125.ANS");
  }
  struct Case {
    const char* keys;
    const char* chosen;
    const char* firstShown;
  };
  const Case cases[] = {
      {"<PgDn><Enter>", "F126.ANS", "F126.ANS"},
      // Entry 100 is 16 rows and 3 fields on; a page on lies past the end.
      {"<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
       "<Right><Right><Right><PgDn><Enter>",
       "F199.ANS", "F126.ANS"},
      {"<PgDn><Down><PgUp><Enter>", "F006.ANS", "F000.ANS"},
      {"<Left><Up><PgUp><Enter>", "F000.ANS", "F000.ANS"},  // never before the first
      {"<PgDn><PgDn><PgDn><Right><Enter>", "F199.ANS", "F126.ANS"},
  };
  for (const Case& c : cases) {
    UiRig rig(c.keys);
    EXPECT_TRUE(run(rig, SelectorMode::ExistingFile)) << c.keys;
    EXPECT_EQ(contentsOfAnswer(rig), c.chosen) << c.keys;
    EXPECT_EQ(fieldText(rig, 1), c.firstShown) << c.keys;
  }
  // The second page starts at F126, so F199 is field 199 - 126 + 1 = 74 and the next field must be
  // empty, with nothing left over from the first page.
  UiRig rig("<PgDn><Esc>");
  run(rig, SelectorMode::ExistingFile);
  EXPECT_EQ(fieldText(rig, 74), "F199.ANS");
  EXPECT_EQ(fieldText(rig, 75), "");
}

TEST_F(FileSelectorTest, ATypedPatternRelistsAndAPatternWithoutMatchIsRefused) {
  put("A.ANS");
  put("B.BIN", "b");
  put("C.BIN", "c");
  {
    // The first Enter takes the pattern and lists again, and the selector goes on running. Right
    // then moves from B.BIN to C.BIN, which the second Enter chooses.
    UiRig rig("*.bin<Enter><Right><Enter>");
    EXPECT_TRUE(run(rig, SelectorMode::ExistingFile));
    EXPECT_EQ(contentsOfAnswer(rig), "c");
    EXPECT_EQ(state.listingDirectory, dos("\\*.bin"));  // as typed; it matches either case
    EXPECT_NE(rig.text(2).find(dos("\\*.bin")), std::string::npos);
    EXPECT_EQ(fieldText(rig, 1), "B.BIN");
    EXPECT_EQ(fieldText(rig, 3), "");
  }
  {
    UiRig rig("*.XYZ<Enter>");
    // A pattern without a match ends the selector. The refusal is left as a pending message, and
    // the listing goes back to all files.
    EXPECT_FALSE(run(rig, SelectorMode::ExistingFile));
    EXPECT_EQ(rig.ui.message.pendingMessage, kInvalidPathText);
    EXPECT_EQ(state.listingDirectory, dos("\\*.*"));
  }
  // The pattern is kept for the next run only when the program asks for it.
  for (const bool keep : {true, false}) {
    // Both passes set the same pattern beforehand. With keepDirectory the run starts from it and
    // shows B.BIN first; without it the run starts from all files and shows A.ANS.
    state.keepDirectory = keep;
    state.listingDirectory = dos("\\*.BIN");
    UiRig rig("<Esc>");
    run(rig, SelectorMode::ExistingFile);
    EXPECT_EQ(fieldText(rig, 1), keep ? "B.BIN" : "A.ANS") << keep;
  }
  EXPECT_EQ(onDisk(), (std::set<std::string>{"A.ANS", "B.BIN", "C.BIN"}));
}

TEST_F(FileSelectorTest, ADirectoryListShowsThePreviousDirectoryAndSubdirectoriesOnly) {
  fs::create_directory(dir + "/ART");
  fs::create_directory(dir + "/WORK");
  put("PIC.ANS");
  {
    UiRig rig("<Esc>");
    run(rig, SelectorMode::Directory);
    EXPECT_EQ(fieldText(rig, 1), "<previous>");
    EXPECT_EQ(fieldText(rig, 2), "ART");
    EXPECT_EQ(fieldText(rig, 3), "WORK");
    EXPECT_EQ(fieldText(rig, 4), "");
    EXPECT_EQ(rig.attribute(fieldColumn(2), 3), kDirectoryColour);
  }
  // Choosing <previous> must give the parent's full path, not the text shown in the list.
  const std::string parent = DosFiles::dosPath(fs::path(dir).parent_path().string());
  struct Case {
    const char* keys;
    std::string chosen;
  };
  const Case cases[] = {
      {"<Enter>", parent},
      {"<Right><Right><Enter>", dos("\\WORK")},
      {"<Right><BS><BS>RT<Enter>", dos("\\ART")},  // a selected name edited
      {"<BS>X<BS>ART<Enter>", dos("\\ART")},           // <previous> is no name to edit
  };
  for (const Case& c : cases) {
    UiRig rig(c.keys);
    EXPECT_TRUE(run(rig, SelectorMode::Directory)) << c.keys;
    EXPECT_EQ(state.answer.name, c.chosen) << c.keys;
  }
  fs::remove(dir + "/ART");
  fs::remove(dir + "/WORK");
  // At the root there is no previous directory.
  state.keepDirectory = true;
  state.listingDirectory = "C:\\NO-SUCH-DIRECTORY-HERE\\*.*";
  UiRig rig("<Enter><Esc>");
  // Enter on an empty list beeps and keeps the selector open, so the script needs Esc to end it.
  EXPECT_FALSE(run(rig, SelectorMode::Directory));
  EXPECT_EQ(test::trimRight(rig.text(3)), "No Subdirectories");
  EXPECT_EQ(rig.beeps(), 1);  // Enter with nothing to take
}

// Both names look the same in the list, because the field is cut to 12 characters. A blank sorts
// before a dot, so the name with "2" comes first. Replacing the last letter with "S" still finds
// the other file, which shows that the entry line holds the whole name and not the cut one.
TEST_F(FileSelectorTest, ALongNameChosenFromTheListOpensThatFile) {
  put("a very long picture name.ans", "first");
  put("a very long picture name 2.ans", "second");
  struct Case {
    const char* keys;
    const char* contents;
  };
  for (const Case& c : {Case{"<Enter>", "second"}, Case{"<Right><Enter>", "first"}, Case{"<Right><BS>S<Enter>", "first"}}) {
    UiRig rig(c.keys);
    EXPECT_TRUE(run(rig, SelectorMode::ExistingFile)) << c.keys;
    EXPECT_EQ(contentsOfAnswer(rig), c.contents) << c.keys;
    EXPECT_EQ(fieldText(rig, 1), "A VERY LONG");  // 12 characters, the last a blank
  }
}

// Moving the mouse selects and the release chooses. Column 38 still belongs to field 3, which
// covers columns 27 to 38, and column 80 counts as field 6. Column 40 on row 4 would be field 10,
// but there are seven entries, so A7 stays selected.
TEST_F(FileSelectorTest, TheMouseSelectsTheFieldUnderItAndAReleaseTakesIt) {
  for (const char* name : {"A1", "A2", "A3", "A4", "A5", "A6", "A7"}) put(std::string(name) + ".ANS", name);
  struct Case {
    const char* keys;
    const char* chosen;
  };
  const Case cases[] = {
      {"<Mouse:14,3><Click:L>", "A2"},
      {"<Mouse:38,3><Click:L>", "A3"},  // the last column of the third field
      {"<Mouse:67,3><Click:L>", "A6"},
      {"<Mouse:80,3><Click:R>", "A6"},  // any button
      {"<Mouse:5,4><Click:L>", "A7"},
      {"<Mouse:5,4><Mouse:40,4><Click:L>", "A7"},  // past the last entry: the selection stays
  };
  for (const Case& c : cases) {
    UiRig rig(c.keys);
    EXPECT_TRUE(run(rig, SelectorMode::ExistingFile)) << c.keys;
    EXPECT_EQ(contentsOfAnswer(rig), c.chosen) << c.keys;
  }
}

// In SaveName mode the answer says whether the file is old or new, but the disk stays as it was.
// The state is shared by the cases, so the Esc case also proves that the answer is emptied: the
// case before it left a name and created set.
TEST_F(FileSelectorTest, ASaveNameIsAskedOnTheBottomRowsAndNothingIsCreatedUntilTheSave) {
  put("OLD.BIN");
  struct Case {
    const char* keys;
    bool result;
    std::string name;
    bool existed, created;
  };
  const Case cases[] = {
      {"new<Enter>", true, dos("\\new.bin"), false, true},  // named as typed
      {"old<Enter>", true, dos("\\OLD.BIN"), true, false},
      {"NEW.ANS<Enter>", true, dos("\\NEW.ANS"), false, true},
      {"NEW<Esc>", false, "", false, false},
      {"<Down>N<Enter>", true, dos("\\N.BIN"), false, true},  // no list to move in
  };
  for (const Case& c : cases) {
    UiRig rig(c.keys);
    EXPECT_EQ(run(rig, SelectorMode::SaveName, 'B', "Save Screen (Binary format)"), c.result) << c.keys;
    EXPECT_EQ(state.answer.name, c.name) << c.keys;
    EXPECT_EQ(state.answer.existed, c.existed) << c.keys;
    EXPECT_EQ(state.answer.created, c.created) << c.keys;
    EXPECT_EQ(onDisk(), std::set<std::string>{"OLD.BIN"}) << c.keys;
  }
  UiRig rig("AB<Wait:10><Esc>");
  rig.platform.files.changeDirectory(dos());
  std::string row24, row25;
  // Records the two prompt rows at each poll, as they must be seen while the entry is still open.
  rig.ui.keys.keyAvailable = [&, inner = rig.ui.keys.keyAvailable] {
    row24 = test::trimRight(rig.text(24));
    row25 = test::trimRight(rig.text(25));
    return inner();
  };
  runFileSelector(rig.ui, state, "Save Screen (Binary format)", ".BIN", SelectorMode::SaveName);
  EXPECT_EQ(row24, "Save Screen (Binary format).  Enter filename to use (d:\\path\\filename.ext):");
  EXPECT_EQ(row25, "AB");
}

}  // namespace
}  // namespace vx

/*
 * Checks how a typed file name becomes a full DOS path and whether that path can be loaded or
 * saved. The first tests feed plain strings through tables of expected results. The later ones use
 * a fixture that makes a scratch directory and sets it as the current directory of a DosFiles
 * object, so that relative names resolve there. They prepare files on the host side, call the
 * check, and compare both its answer and the directory's contents afterwards.
 */
#include "ui/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/dos_files.h"
#include "formats/save_formats.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The position expected from lastSeparator counts from 1, so 0 means no separator and the value is
// also the index where the bare name starts. In "C:PIC" the colon is character 2, and the name
// begins at index 2.
TEST(FileNames, PathPiecesFollowTheSeparators) {
  struct Case {
    const char* name;
    std::size_t lastSeparator;
    const char* withExtension;  // after addDefaultExtension(".ANS")
    const char* shortForm;
  };
  const Case cases[] = {
      {"README", 0, "README.ANS", "README"},
      {"README.", 0, "README.", "README."},
      {"C:PIC", 2, "C:PIC.ANS", "C:PIC"},
      {"C:\\ART.V1\\PIC", 10, "C:\\ART.V1\\PIC.ANS", "C:PIC"},  // a dot in a directory is no extension
      {"C:\\ART\\PIC.BIN", 7, "C:\\ART\\PIC.BIN", "C:PIC.BIN"},
      {"art/pic", 4, "art/pic.ans", "art/pic"},  // the extension takes the case of the name
      {"ART/Pic", 4, "ART/Pic.ans", "ART/Pic"},
      {"art/PIC2", 4, "art/PIC2.ANS", "art/PIC2"},
      {"2024", 0, "2024.ans", "2024"},
      {"C:\\", 3, "C:\\.ans", "C:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lastSeparator(c.name), c.lastSeparator) << c.name;
    std::string name = c.name;
    // The extension is given in capitals, but its case follows the part after the last separator.
    // "PIC2" gets ".ANS", while the mixed "Pic" and "2024", which has no letters, get ".ans".
    addDefaultExtension(name, ".ANS");
    EXPECT_EQ(name, c.withExtension) << c.name;
    EXPECT_EQ(shortName(c.name), c.shortForm) << c.name;
  }
  // A backslash is added when the last character is not one already, so a second call would change
  // nothing. An empty string becomes "\".
  for (const auto& [in, out] : {std::pair{"C:\\WORK", "C:\\WORK\\"}, {"C:\\WORK\\", "C:\\WORK\\"}, {"C:", "C:\\"}, {"", "\\"}}) {
    std::string s = in;
    ensureBackslash(s);
    EXPECT_EQ(s, out) << in;
  }
}

// Letters and extensions are matched by index, so the two lists must stay in the same order. The
// lookup is case-sensitive: 'A' gives ".ANS" and 'a' gives an empty string.
TEST(FileNames, EveryFormatLetterHasItsExtensionAndOthersNone) {
  const std::string letters = "AIMPCBSVO";
  const char* extensions[] = {".ANS", ".ASC", ".ASM", ".PAS", ".H", ".BIN", ".BSV", ".VX", ".COM"};
  for (std::size_t i = 0; i < letters.size(); ++i) EXPECT_EQ(defaultExtension(letters[i]), extensions[i]) << letters[i];
  EXPECT_EQ(defaultExtension('X'), "");
  EXPECT_EQ(defaultExtension('a'), "");
}

TEST(FileNames, TypedNamesTakeOnlyNameCharacters) {
  // The cast goes through an unsigned byte because plain char may be signed.
  for (const char c : std::string("AZaz09!#$%&'()*-.:?@\\/^_{}")) EXPECT_TRUE(isFileNameCharacter(static_cast<std::uint8_t>(c))) << c;
  for (const char c : std::string(" ,;<>|\"+=[]~`\x1b\x7f")) EXPECT_FALSE(isFileNameCharacter(static_cast<std::uint8_t>(c))) << c;
}

// A scratch directory as the current directory of the DOS namespace.
class DiskTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vxnames-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    ASSERT_TRUE(files.changeDirectory(DosFiles::dosPath(dir)));
  }
  void TearDown() override {
    // One test takes the write permission away from the directory. Without this line its files
    // could not be deleted and the directory would stay behind.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  void put(const std::string& rel) const { std::ofstream(dir + "/" + rel) << "x"; }
  // Lists files and directories at any depth by their path relative to dir. Being a set, it
  // compares equal whatever order the iterator used.
  std::set<std::string> onDisk() const {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path().lexically_relative(dir).string());
    return names;
  }
  std::string dos(const std::string& rest = "") const { return DosFiles::dosPath(dir) + rest; }

  std::string dir;
  DosFiles files;
};

// A drive in the name wins over the drive of the listing, and a name without one takes the
// listing's drive. A leading backslash starts at the root; otherwise the directory part of the
// listing is put in front, without its pattern. "." and ".." are then resolved, so "C:\X\..\Y\.\Z"
// ends as "C:\Y\Z".
TEST_F(DiskTest, FullPathPutsTheNameWhereTheDirectoryAndItsFormSay) {
  const std::string here = dos();  // the current directory
  struct Case {
    std::string directory, name, full;
  };
  const Case cases[] = {
      {"D:\\WORK\\*.*", "\\TMP\\A.ANS", "D:\\TMP\\A.ANS"},  // the listing's drive
      {"D:\\WORK\\*.*", "PIC.ANS", "D:\\WORK\\PIC.ANS"},    // the pattern is dropped
      {"D:\\WORK\\*.*", "C:FOO", here + "\\FOO"},           // drive C's current directory
      {"D:\\WORK\\*.*", "C:\\X\\..\\Y\\.\\Z", "C:\\Y\\Z"},
      {"C:\\WORK\\ART\\*.BIN", "..", "C:\\WORK"},
      {"C:\\WORK\\*.*", "..\\..\\..", "C:\\"},  // never above the root
      {"C:\\WORK\\", "sub/pic.ans", "C:\\WORK\\sub\\pic.ans"},  // names keep their case
      {"D:\\WORK\\*.*", "c:\\Art", "C:\\Art"},
      {"C:\\WORK\\", "*.BIN", "C:\\WORK\\*.BIN"},
      {"", "PIC", here + "\\PIC"},
  };
  for (const Case& c : cases) EXPECT_EQ(fullPath(files, c.directory, c.name), c.full) << c.directory << " + " << c.name;
}

TEST_F(DiskTest, CheckingANameCompletesItAndTestsTheDiskLeavingNothingBehind) {
  put("README");
  put("README.ANS");
  put("pic.bin");
  fs::create_directory(dir + "/SUB");
  // Taken once before the cases, so a file left by one case also fails the cases after it.
  const auto before = onDisk();
  struct Case {
    SelectorMode mode;
    char letter;
    std::string name;
    bool good;
    std::string full, error;
    // existed and created describe the chosen name: created is true for a save name that is new,
    // although the check leaves no such file on the disk. Both stay false in Directory mode, even
    // for the existing SUB.
    bool existed, created;
  };
  const auto Load = SelectorMode::ExistingFile, Save = SelectorMode::SaveName, Dir = SelectorMode::Directory;
  const std::string invalid(kInvalidPathText), missing(kFileMissingText);
  const Case cases[] = {
      {Load, 'A', "README", true, dos("\\README.ANS"), "", true, false},
      {Load, 'A', "README.", true, dos("\\README"), "", true, false},  // the dot only keeps the extension off
      {Load, 'B', "PIC", true, dos("\\pic.bin"), "", true, false},    // found whatever its case, named as on the disk
      {Load, 'A', "NOPE", false, dos("\\NOPE.ANS"), missing, false, false},
      {Load, 'A', "\\NO\\SUCH\\DIR\\X", false, "C:\\NO\\SUCH\\DIR\\X.ANS", invalid, false, false},
      {Load, 'A', "SUB.", false, dos("\\SUB"), invalid, false, false},  // a directory is no file
      {Load, 'A', "*.ANS", false, "C:*.ANS", invalid, false, false},
      {Load, 'A', "D:PIC", false, "D:\\PIC.ANS", invalid, false, false},  // drive not ready
      {Save, 'B', "NEW", true, dos("\\NEW.BIN"), "", false, true},
      {Save, 'A', "readme", true, dos("\\README.ANS"), "", true, false},  // an old file keeps its name
      {Load, 'B', "Pic", true, dos("\\pic.bin"), "", true, false},
      {Save, 'B', "Sub\\New", true, dos("\\Sub\\New.bin"), "", false, true},  // a new one is named as typed
      {Save, 'V', "SUB\\NEW", true, dos("\\SUB\\NEW.VX"), "", false, true},
      {Save, 'A', "SUB.", false, dos("\\SUB"), invalid, false, false},
      {Save, 'A', "\\NO\\SUCH\\X", false, "C:\\NO\\SUCH\\X.ANS", invalid, false, false},
      {Dir, 'A', dos("\\SUB"), true, dos("\\SUB"), "", false, false},
      {Dir, 'A', "\\WORK", true, "C:\\WORK", "", false, false},  // nothing is tested on the disk
      {Load, 'A', "", false, "C:", "", false, false},
  };
  for (const Case& c : cases) {
    // A new FileCheck for each case keeps one result from showing through in the next.
    FileCheck check{.name = c.name};
    EXPECT_EQ(checkFileName(files, check, c.mode, defaultExtension(c.letter)), c.good) << c.name;
    EXPECT_EQ(check.name, c.full) << c.name;
    EXPECT_EQ(check.errorText, c.error) << c.name;
    EXPECT_EQ(check.existed, c.existed) << c.name;
    EXPECT_EQ(check.created, c.created) << c.name;
    EXPECT_EQ(onDisk(), before) << c.name << ": the check left something behind";
  }
  FileCheck check{.name = "README"};
  checkFileName(files, check, SelectorMode::ExistingFile, ".ANS");
  EXPECT_EQ(check.shortName, "C:README.ANS");
}

TEST_F(DiskTest, ASaveNameThatCannotBeWrittenIsRefusedBeforeAnythingIsAsked) {
  // Root is not held back by permission bits, so both refusals expected below would not happen.
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  put("LOCKED.ANS");
  fs::permissions(dir + "/LOCKED.ANS", fs::perms::owner_read, fs::perm_options::replace);
  FileCheck locked{.name = "LOCKED"};
  EXPECT_FALSE(checkFileName(files, locked, SelectorMode::SaveName, ".ANS"));
  EXPECT_EQ(locked.errorText, kInvalidPathText);

  // Read and execute still let names in the directory be looked up, but no file can be created in
  // it. The new save name is therefore refused, while the load below can find out that its file is
  // missing.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  FileCheck fresh{.name = "NEW"};
  EXPECT_FALSE(checkFileName(files, fresh, SelectorMode::SaveName, ".ANS"));
  EXPECT_EQ(fresh.errorText, kInvalidPathText);
  // Loading from a directory nobody may write still tells a missing file as such.
  FileCheck load{.name = "NEW"};
  EXPECT_FALSE(checkFileName(files, load, SelectorMode::ExistingFile, ".ANS"));
  EXPECT_EQ(load.errorText, kFileMissingText);
}

}  // namespace
}  // namespace vx

// The programs installed with cmake --install and run as a user would run them: where
// the files go, an installed editor that finds its help with nothing set and writes its
// macros to the configuration directory, and the home directory named relatively.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cctype>
#include <sstream>
#include <string_view>
#include <vector>
#include <string>

#include "temp_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Learns macro 1 (it is saved at once), then asks for help in the save format question.
constexpr char kMacroThenHelp[] = "x<Alt-=>1Q<Alt-=><Alt-S><Alt-H>";
constexpr char kSaveTopicText[] = "Saves the picture";

// A headless editor run in `work` with a clean environment: no VEXILON_HOME unless set
// in `environment`, HOME and XDG_CONFIG_HOME as given. Its screen text goes to screen.txt.
int runEditor(const fs::path& program, const fs::path& work, const std::string& environment,
              const std::string& switches = "") {
  std::ofstream(work / "keys") << kMacroThenHelp;
  return shell("cd " + quoted(work) + " && env -u VEXILON_HOME -u XDG_CONFIG_HOME " + environment + " " +
               quoted(program) + " --headless --keys keys --dump-text " + switches + " > screen.txt 2>&1");
}

TEST(Install, PutsEverythingInPlaceAndTheEditorNeedsNoSetting) {
  test::TempDir dir;
  const fs::path prefix = dir.path / "prefix";
  ASSERT_EQ(shell("cmake --install " + quoted(VX_BUILD_DIR) + " --prefix " + quoted(prefix) + " > " +
                  quoted(dir.path / "install.log") + " 2>&1"),
            0)
      << contents(dir.path / "install.log");
  for (const char* file : {"bin/vexilon", "bin/vexshow", "share/vexilon/VEXILONR.HLP", "share/man/man1/vexilon.1",
                           "share/man/man1/vexshow.1"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;

  const fs::path work = dir.path / "work", home = dir.path / "home";
  fs::create_directories(work);
  fs::create_directories(home);
  // With nothing set the macros go to ~/.config/vexilon, made for them.
  ASSERT_EQ(runEditor(prefix / "bin/vexilon", work, "HOME=" + quoted(home)), 0) << contents(work / "screen.txt");
  EXPECT_NE(contents(work / "screen.txt").find(kSaveTopicText), std::string::npos) << contents(work / "screen.txt");
  EXPECT_TRUE(fs::is_regular_file(home / ".config/vexilon/VEXILONR.MAC"));
  EXPECT_EQ(fs::status(home / ".config/vexilon").permissions() & fs::perms::all, fs::perms::owner_all);

  // XDG_CONFIG_HOME names the configuration directory; nothing is written beside the
  // program or in the working directory.
  const fs::path config = dir.path / "config";
  ASSERT_EQ(runEditor(prefix / "bin/vexilon", work, "HOME=" + quoted(home) + " XDG_CONFIG_HOME=" + quoted(config)), 0);
  EXPECT_NE(contents(work / "screen.txt").find(kSaveTopicText), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(config / "vexilon/VEXILONR.MAC"));
  EXPECT_EQ(std::distance(fs::directory_iterator(prefix / "bin"), fs::directory_iterator()), 2);
  EXPECT_FALSE(fs::exists(work / "VEXILONR.MAC"));
}

// The manual page's text without its font changes, and with "\-" as "-".
std::string plainManual(const std::string& source) {
  std::string out;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == '-') {
      out += '-';
      ++i;
    } else if (source[i] == '\\' && i + 2 < source.size() && source[i + 1] == 'f' &&
               std::string_view("BIRP").find(source[i + 2]) != std::string_view::npos) {
      i += 2;
    } else {
      out += source[i];
    }
  }
  return out;
}

// The switches --help lists: each line that starts with two spaces and "--".
std::vector<std::string> switchNames(const std::string& help) {
  std::vector<std::string> names;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  --", 0) != 0) continue;
    std::size_t end = 2;
    while (end < line.size() && (std::islower(static_cast<unsigned char>(line[end])) || line[end] == '-')) ++end;
    names.push_back(line.substr(2, end - 2));
  }
  return names;
}

// Every switch the programs list in --help is described in their manual page.
TEST(Install, ManualPagesCoverEverySwitch) {
  test::TempDir dir;
  for (const auto& [program, page] : {std::pair{VX_VEXILON_BIN, "vexilon.1"}, std::pair{VX_VEXSHOW_BIN, "vexshow.1"}}) {
    ASSERT_EQ(shell(std::string(program) + " --help > " + quoted(dir.path / "help.txt")), 0);
    const std::string manual = plainManual(contents(fs::path(VX_SOURCE_DIR) / "man" / page));
    const std::string help = contents(dir.path / "help.txt");
    int found = 0;
    for (const std::string& name : switchNames(help)) {
      ++found;
      EXPECT_NE(manual.find(name), std::string::npos) << page << " lacks " << name;
    }
    EXPECT_GT(found, 5) << help;
  }
}

// A relative VEXILON_HOME or --home is the directory of that name where the program
// was started, not one at the root.
TEST(Install, ARelativeHomeIsTakenFromTheWorkingDirectory) {
  struct Case {
    const char* environment;
    const char* switches;
  };
  for (const Case& c : {Case{"VEXILON_HOME=mine", ""}, Case{"", "--home mine"}, Case{"VEXILON_HOME=elsewhere", "--home ./mine"}}) {
    test::TempDir dir;
    fs::create_directories(dir.path / "mine");
    fs::copy_file(VX_HELP_FILE, dir.path / "mine/VEXILONR.HLP");
    ASSERT_EQ(runEditor(VX_VEXILON_BIN, dir.path, c.environment, c.switches), 0) << c.environment << c.switches;
    EXPECT_TRUE(fs::is_regular_file(dir.path / "mine/VEXILONR.MAC")) << c.environment << c.switches;
    EXPECT_NE(contents(dir.path / "screen.txt").find(kSaveTopicText), std::string::npos) << c.environment << c.switches;
  }
}

}  // namespace
}  // namespace vx

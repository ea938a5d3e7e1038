// The two programs' command lines as a shell user meets them: --help and --version on
// the standard output, an unknown switch refused on one line, and --export with its
// switches in any order.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace vx {
namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs a command line through the shell with its outputs caught in dir.
Outcome run(const std::string& command, const test::TempDir& dir) {
  const std::string out = (dir.path / "out.txt").string(), err = (dir.path / "err.txt").string();
  const int status = std::system((command + " >'" + out + "' 2>'" + err + "'").c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.read("out.txt"), dir.read("err.txt")};
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool hasLineStarting(const std::string& text, const std::string& start) {
  for (const std::string& line : lines(text))
    if (line.starts_with(start)) return true;
  return false;
}

struct Program {
  const char* name;
  const char* path;
};
const Program kPrograms[] = {{"vexilon", VX_VEXILON_BIN}, {"vexshow", VX_VEXSHOW_BIN}};

TEST(CommandLine, HelpAndVersionGoToStandardOutputAndSucceed) {
  test::TempDir dir;
  for (const Program& p : kPrograms) {
    const Outcome help = run(std::string(p.path) + " --help", dir);
    EXPECT_EQ(help.status, 0) << p.name;
    EXPECT_EQ(help.err, "") << p.name;
    EXPECT_TRUE(help.out.starts_with(std::string("usage: ") + p.name)) << help.out;
    // One line per switch, each with what it does.
    for (const char* shared : {"--help", "--version", "--ice", "--home DIR", "--headless", "--keys SCRIPT"})
      EXPECT_TRUE(hasLineStarting(help.out, std::string("  ") + shared + " ")) << p.name << " " << shared;

    const Outcome version = run(std::string(p.path) + " --version", dir);
    EXPECT_EQ(version.status, 0) << p.name;
    EXPECT_EQ(version.err, "") << p.name;
    ASSERT_EQ(lines(version.out).size(), 1u) << version.out;
    EXPECT_TRUE(version.out.starts_with(std::string(p.name) + " ")) << version.out;
  }
  // Each program lists its own switches and only those; the viewer also its script options.
  const Outcome editor = run(std::string(VX_VEXILON_BIN) + " --help", dir);
  const Outcome viewer = run(std::string(VX_VEXSHOW_BIN) + " --help", dir);
  for (const char* own : {"--export FORMAT", "--colours 16|24", "--sauce ", "--keytest "}) {
    EXPECT_TRUE(hasLineStarting(editor.out, std::string("  ") + own)) << own;
    EXPECT_FALSE(hasLineStarting(viewer.out, std::string("  ") + own)) << own;
  }
  for (const char* own : {"--baud N ", "/c ", "/p ", "/k ", "/t<n> ", "/s<n> ", "/m<x>,<y> ", "/\"text\" ",
                          "/f<file> ", "@file "}) {
    EXPECT_TRUE(hasLineStarting(viewer.out, std::string("  ") + own)) << own;
    EXPECT_FALSE(hasLineStarting(editor.out, std::string("  ") + own)) << own;
  }
}

TEST(CommandLine, AnUnknownSwitchIsOneLineOnStandardErrorAndStatus2) {
  test::TempDir dir;
  for (const Program& p : kPrograms) {
    for (const char* bad : {"--bogus", "--export-all", "--colour 16"}) {
      const Outcome r = run(std::string(p.path) + " " + bad + " PIC.ANS", dir);
      EXPECT_EQ(r.status, 2) << p.name << " " << bad;
      EXPECT_EQ(r.out, "") << p.name << " " << bad;
      EXPECT_EQ(lines(r.err).size(), 1u) << p.name << " " << bad << ": " << r.err;
      EXPECT_NE(r.err.find(std::string(bad).substr(0, std::string(bad).find(' '))), std::string::npos) << r.err;
    }
  }
}

TEST(CommandLine, ExportSwitchesStandAnywhereAroundInAndOut) {
  test::TempDir dir;
  dir.write("in.ans", "\x1b[1;31mRED\x1b[0m\r\n\x1b[44m  \x1b[0m\r\n");
  const std::string in = (dir.path / "in.ans").string(), out = (dir.path / "pic.txt").string();
  const std::string bin = VX_VEXILON_BIN;
  const Outcome wanted = run(bin + " --export utf8 --colours 16 " + in + " " + out, dir);
  ASSERT_EQ(wanted.status, 0) << wanted.err;
  const std::string sixteen = dir.read("pic.txt");
  EXPECT_NE(sixteen.find("\x1b[0;91;40mRED"), std::string::npos) << sixteen;
  for (const std::string& order : {
           "--colours 16 --export utf8 " + in + " " + out,
           "--export utf8 " + in + " --colours 16 " + out,
           "--export utf8 " + in + " " + out + " --colours 16",
           in + " --colours 16 " + out + " --export utf8",
       }) {
    std::filesystem::remove(out);
    const Outcome r = run(bin + " " + order, dir);
    EXPECT_EQ(r.status, 0) << order << ": " << r.err;
    EXPECT_EQ(dir.read("pic.txt"), sixteen) << order;
  }
  // What is missing or left over is named on one line, with status 2, and nothing is written.
  struct Bad {
    std::string arguments, says;
  };
  for (const Bad& bad : {Bad{"--export utf8 " + in, "IN OUT"}, Bad{"--export utf8 " + in + " " + out + " extra", "IN OUT"},
                         Bad{"--colours 16 " + in + " " + out, "--export"}, Bad{"--export '' " + in + " " + out, "FORMAT"},
                         Bad{"--export utf8 --headless " + in + " " + out, "screen"}}) {
    std::filesystem::remove(out);
    const Outcome r = run(bin + " " + bad.arguments, dir);
    EXPECT_EQ(r.status, 2) << bad.arguments;
    EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(bad.says), std::string::npos) << bad.arguments << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << bad.arguments;
  }
}

// A picture shorter than the screen ends at its last row that shows something, as a
// row ends at its last cell that does: typed with cat it does not scroll the terminal.
TEST(CommandLine, Utf8ExportLeavesOutTrailingBlankRows) {
  test::TempDir dir;
  struct Case {
    const char* picture;
    std::size_t rows;
  };
  const Case cases[] = {
      {"A\r\n\r\nB\r\n\r\n\r\n", 3},              // blank rows between pictures' rows stay
      {"A\r\n\x1b[44m \x1b[0m\r\n", 2},           // a blank on blue shows
      {"\x1b[25;1HZ", 25},                        // the last row of the screen
      {"   \r\n\r\n", 0},                          // nothing shows at all
  };
  for (const Case& c : cases) {
    dir.write("in.ans", c.picture);
    std::filesystem::remove(dir.path / "pic.txt");
    const Outcome r = run(std::string(VX_VEXILON_BIN) + " --export utf8 '" + (dir.path / "in.ans").string() + "' '" +
                          (dir.path / "pic.txt").string() + "'",
                      dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = dir.read("pic.txt");
    EXPECT_EQ(lines(text).size(), c.rows) << c.picture;
    EXPECT_TRUE(text.empty() || text.back() == '\n') << c.picture;
  }
}

}  // namespace
}  // namespace vx

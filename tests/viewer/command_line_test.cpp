// vexshow started from a shell as a Linux user starts it: paths as the shell hands them
// over (folders, absolute, spaces, globs) beside the old script words, the exit status,
// the modem pace of --baud, and option files whose lines are far too long.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "viewer_rig.h"
#include "picture/page_writes.h"

namespace vx::test {
namespace {

struct ProgramRun {
  int status = -1;
  std::string screen;  // the last screen as text
};

// The real program in the directory, its arguments as shell words (so that globs and
// quotes work as on a command line).
ProgramRun vexshow(const ShowDir& dir, const std::string& arguments) {
  const std::string command =
      "cd '" + dir.path.string() + "' && '" VX_VEXSHOW_BIN "' --headless --dump-text " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  ProgramRun run;
  if (pipe == nullptr) return run;
  std::array<char, 4096> chunk;
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) run.screen.append(chunk.data(), n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A picture that writes its text at the start of a row.
std::string textAtRow(int row, const std::string& text) { return "\x1b[" + std::to_string(row) + ";1H" + text; }

TEST(ViewerCommandLine, PathsAreShownWholeAndScriptWordsKeepTheirGrammar) {
  ShowDir dir;
  std::filesystem::create_directory(dir.path / "art");
  dir.write("art/sun.ans", textAtRow(1, "SUN"));
  dir.write("art/moon.ans", textAtRow(2, "MOON"));
  dir.write("my pic.ans", textAtRow(3, "MY PIC"));
  dir.write("PIC.ANS", textAtRow(4, "DOS PIC"));
  SaveFileState neon = eightBlankPages();
  const std::string neonText = "NEON";
  for (std::size_t i = 0; i < neonText.size(); ++i)
    writablePage(neon.pages, 1)[cellOffset(static_cast<int>(i) + 1, 8)] = static_cast<std::uint8_t>(neonText[i]);
  dir.write("art/neon.vx", savedFile(neon));
  // A word of an option file that names a file is that file; inside a quote it is text.
  dir.write("show.lst", "art/moon.ans /m1,5\"LISTED\"\r\n/m1,7\"see art/sun.ans here\"\r\n");

  struct Case {
    std::string arguments;
    std::vector<std::string> shown;
    int status;
    std::vector<std::string> notShown = {};
  };
  const Case cases[] = {
      {"art/sun.ans", {"SUN"}, 0},
      {"art/*.ans", {"SUN", "MOON"}, 0},
      {"\"$PWD/art/sun.ans\"", {"SUN"}, 0},
      {"'my pic.ans'", {"MY PIC"}, 0},
      {"art/neon.vx", {"NEON"}, 0},  // a save file by its extension in any case
      {"'/m1,6\"HI\"' pic", {"HI", "DOS PIC"}, 0},
      {"@show.lst", {"MOON", "LISTED", "see art/sun.ans here"}, 0, {"SUN"}},
      {"art/sun.ans/c", {"File does not exist."}, 1},
      {"art/missing.ans", {"File does not exist."}, 1},
      {"art", {"File does not exist."}, 1},  // a folder is no file
      {"/x", {"Unknown Option \"X\""}, 1},
      {"@missing.lst", {"Error opening VEXSHOW data file"}, 1},
      {"--baud 300 art/sun.ans", {"SUN"}, 0},
      {"--baud 299 art/sun.ans", {}, 2, {"SUN"}},
      {"--baud 115201 art/sun.ans", {}, 2, {"SUN"}},
  };
  for (const Case& c : cases) {
    const ProgramRun run = vexshow(dir, c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    for (const std::string& text : c.shown)
      EXPECT_NE(run.screen.find(text), std::string::npos) << c.arguments << " should show " << text << "\n" << run.screen;
    for (const std::string& text : c.notShown)
      EXPECT_EQ(run.screen.find(text + "\n"), std::string::npos) << c.arguments << " shows " << text;
  }
}

TEST(ViewerCommandLine, FailuresAnsweredByAKeyStillEndWithStatusOne) {
  ShowDir dir;
  dir.write("PIC.ANS", textAtRow(1, "PICTURE"));
  dir.write("NOTVX.VX", "not a save file");
  for (const char* item : {"MISSING", "/q", "NOTVX.VX", "@NONE.LST"}) {
    auto run = show(dir, {"/c", item, "PIC.ANS"}, "x");
    EXPECT_EQ(run->row(1), "PICTURE") << item;
    EXPECT_EQ(run->exitCode, kShowFailed) << item;
  }
  EXPECT_EQ(show(dir, {"PIC.ANS"})->exitCode, kShowSucceeded);
}

TEST(ViewerCommandLine, BaudPacesTextAsAModemLineUntilAKeyHurriesIt) {
  ShowDir dir;
  // 1200 bytes at 1200 bits a second: ten seconds on the line.
  dir.write("PIC.ANS", std::string(1200, 'B'));
  auto paced = show(dir, {"PIC.ANS"}, "", {}, 1200);
  EXPECT_NEAR(static_cast<double>(paced->platform->virtualNow()), 10'000.0, 100.0);
  EXPECT_EQ(paced->row(15), std::string(kColumns, 'B'));
  // A key after two seconds draws the rest at once, and is not left for a later pause.
  auto hurried = show(dir, {"PIC.ANS", "/k"}, "<Wait:2000>x", {}, 1200);
  EXPECT_LT(hurried->platform->virtualNow(), 3'000u);
  EXPECT_EQ(hurried->row(15), std::string(kColumns, 'B'));
  EXPECT_TRUE(hurried->shows("Pause - Press Any Key"));
  // Faster lines take proportionally less time.
  auto fast = show(dir, {"PIC.ANS"}, "", {}, 115200);
  EXPECT_LT(fast->platform->virtualNow(), 200u);
}

// The largest resident size the program reached on an option file of one huge line.
long peakKilobytes(const ShowDir& dir, const char* optionFile) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.path.c_str()) != 0) ::_exit(127);
    const std::string item = std::string("@") + optionFile;
    ::execl(VX_VEXSHOW_BIN, VX_VEXSHOW_BIN, "--headless", item.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  EXPECT_EQ(::wait4(child, &status, 0, &usage), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return usage.ru_maxrss;
}

TEST(ViewerCommandLine, AHugeOptionFileLineCostsOnlyTheCharactersUsed) {
  ShowDir dir;
  constexpr std::size_t kLineBytes = 100u << 20;
  {
    std::ofstream list(dir.path / "HUGE.LST", std::ios::binary);
    list << "/m1,9\"HUGE\"";
    const std::string block(1 << 20, ' ');
    for (std::size_t written = 0; written < kLineBytes; written += block.size()) list << block;
    list << "\r\n/m1,10\"NEXT\"\r\n";
  }
  // The cut line and the next one still work.
  auto run = show(dir, {"@HUGE.LST"});
  EXPECT_EQ(run->row(9), "HUGE");
  EXPECT_EQ(run->row(10), "NEXT");
  EXPECT_LT(peakKilobytes(dir, "HUGE.LST"), static_cast<long>(kLineBytes / 2 / 1024));
}

}  // namespace
}  // namespace vx::test

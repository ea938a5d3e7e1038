// The editor run under strace, which sees what a test cannot otherwise: a signal
// delivered at the very moment a save renames its temporary, and how often a directory
// is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::quoted;

bool canTrace() { return std::system("strace -f -o /dev/null true >/dev/null 2>&1") == 0; }

std::string strace(const std::string& options, const std::string& command) {
  return "strace -f " + options + " " + command;
}

std::string vexilon() { return quoted(VX_VEXILON_BIN); }

// The first rename of a save fails and a SIGTERM arrives with it: the moment after the
// temporary got its name and before it replaced the file.
TEST(TracedRuns, ASignalBeforeTheRenameLeavesTheOldFileAndNoTemporary) {
  if (!canTrace()) GTEST_SKIP() << "strace cannot trace here";
  const std::string killAtRename =
      "-o /dev/null -e trace=rename,renameat,renameat2 -e inject=rename,renameat,renameat2:error=EINTR:signal=TERM";
  const fs::path picture = fs::path(VX_CORPUS_DIR) / "ko-alove.ans";
  for (const bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "the editor's save" : "--export");
    const test::TempDir dir;
    dir.write("PIC.BIN", "the old cells");
    dir.write("keys", "<Esc>X<Alt-S>BPIC<Enter>Y");
    const std::string command =
        headless ? "cd " + quoted(dir.path.string()) + " && " + strace(killAtRename, vexilon() + " --headless --keys keys --home .")
                 : strace(killAtRename, vexilon() + " --export bin " + quoted(picture.string()) + " " +
                                            quoted((dir.path / "PIC.BIN").string()));
    const test::RunResult run = test::runCommand(command, dir);
    EXPECT_NE(run.exitCode, 0) << "the signal ended the run";
    EXPECT_EQ(dir.read("PIC.BIN"), "the old cells");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"PIC.BIN", "keys", "stderr.txt"}));
  }
}

// Paging through a long list costs no further reading of the directory.
TEST(TracedRuns, TheFileSelectorReadsADirectoryOncePerVisit) {
  if (!canTrace()) GTEST_SKIP() << "strace cannot trace here";
  const test::TempDir listed, home;
  for (int n = 0; n < 300; ++n) listed.write("P" + std::to_string(1000 + n) + ".ANS", "x");
  auto directoryReads = [&](const std::string& keys) {
    home.write("keys", "<Esc><Alt-L>" + keys + "<Esc>");
    const std::string log = (home.path / "trace.txt").string();
    test::runCommand("cd " + quoted(listed.path.string()) + " && " +
                         strace("-o " + quoted(log) + " -e trace=openat",
                                vexilon() + " --headless --keys " + quoted((home.path / "keys").string()) +
                                    " --home " + quoted(home.path.string())),
                     home);
    std::ifstream in(log);
    int reads = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find("O_DIRECTORY") != std::string::npos && line.find(listed.path.filename().string()) != std::string::npos)
        ++reads;
    return reads;
  };
  const int once = directoryReads("");
  EXPECT_GE(once, 1);
  EXPECT_EQ(directoryReads("<PgDn><PgDn><PgUp><PgDn><Up><PgUp>"), once);
}

}  // namespace
}  // namespace vx

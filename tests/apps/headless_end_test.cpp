// Headless runs end when their script is used up, however busy the editor keeps: each
// of these once spun or played for ever, holding a core until killed.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "temp_dir.h"

namespace vx {
namespace {

using test::quoted;

TEST(HeadlessEnd, RunsEndWhateverTheEditorIsDoing) {
  struct Case {
    const char* name;
    const char* keys;
    const char* firstRow;  // how the page's first row begins when the run ends
  };
  const Case cases[] = {
      {"a mouse report while Change Character waits for its key", " <Alt-J>AB<Left><Alt-W><Mouse:5,5>x", "x"},
      {"macros playing each other, stopped by Esc", " <Alt-=>2b<Alt-1><Alt-=>1a<Alt-2><Esc><Ctrl-PgUp>x", "xab"},
      {"a macro playing itself with nothing left to type", " <Alt-=>1ab<Alt-1><Alt-1>", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::TempDir dir;
    dir.write("keys", c.keys);
    // timeout's own status, 124, would mean the run never ended.
    const test::RunResult run = test::runCommand(
        "timeout 120 " + quoted(VX_VEXILON_BIN) + " --headless --dump-text --keys " +
            quoted((dir.path / "keys").string()) + " --home " + quoted(dir.path.string()) + " >" +
            quoted((dir.path / "screen.txt").string()),
        dir);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(dir.read("screen.txt").rfind(c.firstRow, 0), 0u) << dir.read("screen.txt");
  }
}

}  // namespace
}  // namespace vx

// Names typed into the save and load questions of the real editor: a new file is made
// with its name as typed, its added extension in the case of that name; an existing
// file is found whatever the case typed and keeps its own name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/editor_rig.h"
#include "tests/temp_dir.h"

namespace vx {
namespace {

using test::EditorRig;
using test::TempDir;

EditorRig runIn(const TempDir& dir, const std::string& keys) {
  return EditorRig::run(keys, {.homeDirectory = dir.path.string(), .workDirectory = dir.path.string()});
}

TEST(FileNameCase, ANewFileKeepsTheCaseTypedAndAnOldOneItsName) {
  struct Case {
    const char* typed;
    std::vector<std::string> before, after;  // the files in the directory
    const char* answer = "";                 // to the question whether to replace a file
  };
  const Case cases[] = {
      {"neon", {}, {"neon.vx"}},
      {"NEON", {}, {"NEON.VX"}},
      {"Neon", {}, {"Neon.vx"}},
      {"2024", {}, {"2024.vx"}},
      {"neon.Vx", {}, {"neon.Vx"}},           // a typed extension stays as typed
      {"old", {"OLD.VX"}, {"OLD.VX"}, "Y"},   // replaced under its own name
      {"OLD", {"old.vx"}, {"old.vx"}, "Y"},
      {"art/Neon", {"ART/"}, {"ART/", "ART/Neon.vx"}},  // the folder found whatever its case
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const std::string& name : c.before) {
      if (name.ends_with('/')) std::filesystem::create_directory(dir.path / name);
      else dir.write(name, "old");
    }
    runIn(dir, std::string("AB<Alt-S>V") + c.typed + "<Enter>" + c.answer);
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path))
      after.push_back(entry.path().lexically_relative(dir.path).string() + (entry.is_directory() ? "/" : ""));
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, c.after) << c.typed;
    // Whichever name it has, the file is the Vexilon file just saved.
    const std::string saved = c.after.back();
    EXPECT_NE(dir.read(saved).find("Vexilon Save File."), std::string::npos) << c.typed;

    // And it loads back by a name typed in any case, read by its extension whatever its case.
    EditorRig back = runIn(dir, std::string("<Alt-L>") + c.typed + (std::string(c.typed).find('.') == std::string::npos ? ".vX" : "") + "<Enter>");
    EXPECT_EQ(back.pageChar(1, 1), 'A') << c.typed;
    EXPECT_EQ(back.pageChar(2, 1), 'B') << c.typed;
  }
}

}  // namespace
}  // namespace vx

// The keyboard queue as the editor meets it: hook codes (Ctrl-Up, Ctrl-Down) in line
// with the keys, one per press, and pastes that arrive all at once kept whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "core/headless/headless_platform.h"
#include "editor/editor.h"
#include "editor/startup.h"

namespace vx {
namespace {

struct EditorRun {
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Editor> editor;

  std::string pageText(int row, int length) const {
    std::string s;
    for (int x = 1; x <= length; ++x)
      s += static_cast<char>(currentPageImage(editor->pages)[static_cast<std::size_t>(cellOffset(x, row))]);
    return s;
  }
  Attribute pageAttr(int column, int row) const {
    return currentPageImage(editor->pages)[static_cast<std::size_t>(cellOffset(column, row) + 1)];
  }
};

// The whole editor on a script until the script runs out (the title screen eats <Esc>).
EditorRun run(const std::string& script) {
  auto parsed = parseKeyScript("<Esc>" + script);
  EXPECT_TRUE(std::holds_alternative<KeyScript>(parsed)) << script;
  EditorRun r;
  r.platform = std::make_unique<HeadlessPlatform>(std::get<KeyScript>(std::move(parsed)));
  r.platform->files.homeDirectory = ::testing::TempDir();
  r.editor = std::make_unique<Editor>(*r.platform);
  try {
    runEditor(*r.editor);
  } catch (const ProgramExit&) {
  }
  return r;
}

TEST(KeyQueue, HookCodesActAtOnceInOrderOncePerPress) {
  // A script that ends on a hook code ends (it used to spin forever, the code never read).
  EditorRun alone = run("<Ctrl-Up><Ctrl-Up><Ctrl-Up>");
  EXPECT_TRUE(alone.platform->scriptEnded());
  EXPECT_EQ(alone.editor->colours.currentForeground, (15 + 3) & 31);

  // Each press counts, and acts before the keys typed after it.
  EditorRun typed = run("<Ctrl-Down>A<Ctrl-Down><Ctrl-Down>B<Ctrl-Up>C");
  EXPECT_EQ(typed.pageText(1, 3), "ABC");
  EXPECT_EQ(typed.pageAttr(1, 1), 14);
  EXPECT_EQ(typed.pageAttr(2, 1), 12);
  EXPECT_EQ(typed.pageAttr(3, 1), 13);

  // Pasted together with keys, the codes still keep their places.
  EditorRun pasted = run("<Paste>a<Ctrl-Down>b<Ctrl-Down><Ctrl-Down>c</Paste>");
  EXPECT_EQ(pasted.pageText(1, 3), "abc");
  EXPECT_EQ(pasted.pageAttr(1, 1), 15);
  EXPECT_EQ(pasted.pageAttr(2, 1), 14);
  EXPECT_EQ(pasted.pageAttr(3, 1), 12);
}

TEST(KeyQueue, APasteIsTypedWhole) {
  const std::string fox = "The quick brown fox jumps over the lazy dog";
  EditorRun r = run("<Paste>" + fox + "</Paste>");
  EXPECT_EQ(r.pageText(1, static_cast<int>(fox.size()) + 1), fox + ' ');

  // A long paste running over several rows, then a key typed after it.
  std::string longText;
  for (int i = 0; i < 200; ++i) longText += static_cast<char>('a' + i % 26);
  EditorRun wrapped = run("<Paste>" + longText + "</Paste>!");
  EXPECT_EQ(wrapped.pageText(1, 80) + wrapped.pageText(2, 80) + wrapped.pageText(3, 41), longText + "!");
}

TEST(KeyQueue, APastedPathReachesTheFileSelectorWhole) {
  const std::string dir = ::testing::TempDir() + "vx-paste-path-with-a-long-name";
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir + "/PICTURE.ANS") << "PASTED";
  }
  const std::string path = DosFiles::dosPath(dir + "/PICTURE.ANS");
  EditorRun r = run("<Alt-L><Paste>" + path + "</Paste><Enter>");
  EXPECT_EQ(r.editor->ui.message.pendingMessage, "PICTURE.ANS Loaded");
  EXPECT_EQ(r.pageText(1, 6), "PASTED");
  std::filesystem::remove_all(dir);
}

// Random mixes of typed keys, pasted runs and hook codes: every printable key lands on
// the page in order, and the pen colour follows every hook code.
TEST(KeyQueue, RandomMixesOfTypingPastesAndHookCodesLoseNothing) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 20; ++round) {
    std::string script, expected;
    std::vector<Attribute> colours;
    int foreground = 15;
    bool pasting = false;
    const int events = 20 + static_cast<int>(random() % 60);
    for (int i = 0; i < events; ++i) {
      const unsigned pick = random() % 10;
      if (pick == 0) {
        script += pasting ? "</Paste>" : "<Paste>";
        pasting = !pasting;
      } else if (pick == 1) {
        script += "<Ctrl-Up>";
        foreground = (foreground + 1) & 31;
      } else if (pick == 2) {
        script += "<Ctrl-Down>";
        foreground = (foreground - 1) & 31;
      } else {
        const char c = static_cast<char>('a' + random() % 26);
        script += c;
        expected += c;
        colours.push_back(static_cast<Attribute>((foreground & 15) | ((foreground & 16) << 3)));
      }
    }
    if (pasting) script += "</Paste>";
    ASSERT_LE(expected.size(), 80u);
    EditorRun r = run(script);
    ASSERT_EQ(r.pageText(1, static_cast<int>(expected.size())), expected) << script;
    for (std::size_t i = 0; i < colours.size(); ++i)
      ASSERT_EQ(r.pageAttr(static_cast<int>(i) + 1, 1), colours[i]) << script << " at " << i;
  }
}

}  // namespace
}  // namespace vx

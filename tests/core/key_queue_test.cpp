// The keyboard queue as the editor meets it: hook codes (Ctrl-Up, Ctrl-Down) in line
// with the keys, one per press, and pastes that arrive all at once kept whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/editor_rig.h"

namespace vx {
namespace {

using test::EditorRig;

std::string pageText(const EditorRig& r, int row, int length) { return test::textOf(r.page(), row, 1, length); }

TEST(KeyQueue, HookCodesActAtOnceInOrderOncePerPress) {
  // A script that ends on a hook code ends (it used to spin forever, the code never read).
  EditorRig alone = EditorRig::run("<Ctrl-Up><Ctrl-Up><Ctrl-Up>");
  EXPECT_TRUE(alone.platform->scriptEnded());
  EXPECT_EQ(alone.e().colours.currentForeground, (15 + 3) & 31);

  // Each press counts, and acts before the keys typed after it.
  EditorRig typed = EditorRig::run("<Ctrl-Down>A<Ctrl-Down><Ctrl-Down>B<Ctrl-Up>C");
  EXPECT_EQ(pageText(typed, 1, 3), "ABC");
  EXPECT_EQ(typed.pageAttr(1, 1), 14);
  EXPECT_EQ(typed.pageAttr(2, 1), 12);
  EXPECT_EQ(typed.pageAttr(3, 1), 13);

  // Pasted together with keys, the codes still keep their places.
  EditorRig pasted = EditorRig::run("<Paste>a<Ctrl-Down>b<Ctrl-Down><Ctrl-Down>c</Paste>");
  EXPECT_EQ(pageText(pasted, 1, 3), "abc");
  EXPECT_EQ(pasted.pageAttr(1, 1), 15);
  EXPECT_EQ(pasted.pageAttr(2, 1), 14);
  EXPECT_EQ(pasted.pageAttr(3, 1), 12);
}

TEST(KeyQueue, APasteIsTypedWhole) {
  const std::string fox = "The quick brown fox jumps over the lazy dog";
  EditorRig r = EditorRig::run("<Paste>" + fox + "</Paste>");
  EXPECT_EQ(pageText(r, 1, static_cast<int>(fox.size()) + 1), fox + ' ');

  // A long paste running over several rows, then a key typed after it.
  std::string longText;
  for (int i = 0; i < 200; ++i) longText += static_cast<char>('a' + i % 26);
  EditorRig wrapped = EditorRig::run("<Paste>" + longText + "</Paste>!");
  EXPECT_EQ(pageText(wrapped, 1, 80) + pageText(wrapped, 2, 80) + pageText(wrapped, 3, 41), longText + "!");
}

TEST(KeyQueue, APastedPathReachesTheFileSelectorWhole) {
  const std::string dir = ::testing::TempDir() + "vx-paste-path-with-a-long-name";
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir + "/PICTURE.ANS") << "PASTED";
  }
  const std::string path = DosFiles::dosPath(dir + "/PICTURE.ANS");
  EditorRig r = EditorRig::run("<Alt-L><Paste>" + path + "</Paste><Enter>");
  EXPECT_EQ(r.message(), "PICTURE.ANS Loaded");
  EXPECT_EQ(pageText(r, 1, 6), "PASTED");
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
    EditorRig r = EditorRig::run(script);
    ASSERT_EQ(pageText(r, 1, static_cast<int>(expected.size())), expected) << script;
    for (std::size_t i = 0; i < colours.size(); ++i)
      ASSERT_EQ(r.pageAttr(static_cast<int>(i) + 1, 1), colours[i]) << script << " at " << i;
  }
}

}  // namespace
}  // namespace vx

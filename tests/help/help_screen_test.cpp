// Alt-H through the real editor: the quick reference, the topic boxes of every
// activity, paging, help inside prompts and macros, and the box for a missing file.
#include "help/help_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "help/help_contexts.h"
#include "help/help_file.h"
#include "tests/editor_rig.h"
#include "tests/temp_dir.h"

namespace vx {
namespace {

using test::EditorRig;
using test::RigSetup;

// The home directory that holds the help file the build made.
std::string builtHome() { return std::filesystem::path(VX_HELP_FILE).parent_path().string(); }

RigSetup withHome(std::string home, std::function<void(Editor&)> prepare = {}) {
  RigSetup setup;
  setup.homeDirectory = std::move(home);
  setup.prepare = std::move(prepare);
  return setup;
}

EditorRig runWithHelp(std::string_view keys, std::function<void(Editor&)> prepare = {}) {
  return EditorRig::run(keys, withHome(builtHome(), std::move(prepare)));
}

std::uint8_t charAt(const EditorRig& r, int column, int row) { return cellCharacter(r.screenCell(column, row)); }

// The footer stands in the bottom edge of the frame, five cells from its corner.
std::string footerOf(const EditorRig& r, const help::Topic& t) {
  std::string text = r.screenText(t.row + t.height + 1, t.column + 4, 16);
  return text.substr(0, text.find('\xC4'));
}

TEST(HelpScreen, EveryActivityOpensItsTopicInItsBox) {
  const ColourScheme& scheme = schemeForMode(builtInSettings(), 3);
  for (int context = help::kFirstTopicContext; context <= help::kLastTopicContext; ++context) {
    const help::Topic& t = *help::topicFor(context);
    EditorRig r("");
    r.platform->files.homeDirectory = builtHome();
    r.e().helpFile.path = DosFiles::dosPath(VX_HELP_FILE);
    r.e().keys.helpContext = context;
    try {
      r.e().keys.showHelp();  // the script is used up while the topic waits
    } catch (const ProgramExit&) {
    }
    const int left = t.column - 1, right = t.column + t.width + 2, bottom = t.row + t.height + 1;
    SCOPED_TRACE("context " + std::to_string(context));
    EXPECT_EQ(charAt(r, left, t.row), 0xDA);
    EXPECT_EQ(charAt(r, right, t.row), 0xBF);
    EXPECT_EQ(charAt(r, left, bottom), 0xC0);
    EXPECT_EQ(charAt(r, right, bottom), 0xD9);
    EXPECT_EQ(r.screenAttr(left, t.row), scheme[20]);
    EXPECT_EQ(footerOf(r, t), t.pages == 1 ? "Esc" : "Esc/PgDn");
    // Every topic opens with its heading, in the heading colour on the frame's background.
    EXPECT_NE(charAt(r, t.column + 1, t.row + 1), ' ');
    EXPECT_EQ(r.screenAttr(t.column + 1, t.row + 1), (scheme[20] & 0xF0) | (scheme[21] & 0x0F));
    EXPECT_EQ(charAt(r, t.column, t.row + 1), ' ') << "a blank column inside the frame";
  }
}

TEST(HelpScreen, BlockOptionsPagesThroughItsThreePages) {
  const help::Topic& t = *help::topicFor(help::BlockOptions);
  const std::string open = "<Alt-B> <Right><Right> <Alt-H>";
  struct Case { const char* keys; const char* footer; const char* heading; };
  const Case cases[] = {
      {"", "Esc/PgDn", "Block Options"},
      {"<PgDn>", "Esc/PgUp/PgDn", "Copy and Move"},
      {"<PgDn><PgDn>", "Esc/PgUp", "Delete, Erase"},
      {"<PgDn><PgDn><PgDn>", "Esc/PgUp", "Delete, Erase"},  // not past the last page
      {"<PgDn><PgUp>", "Esc/PgDn", "Block Options"},
      {"<PgUp>", "Esc/PgDn", "Block Options"},              // not before the first
      {"<Alt-H>", "Esc/PgDn", "Block Options"},             // an ordinary key while help shows
      {"x<Enter>", "Esc/PgDn", "Block Options"},            // other keys are ignored
      {"<Click:L>", "Esc/PgUp/PgDn", "Copy and Move"},       // a click turns the page
  };
  for (const Case& c : cases) {
    EditorRig r = runWithHelp(open + c.keys);
    EXPECT_EQ(t.column - 1, 12);
    EXPECT_EQ(charAt(r, 12, 1), 0xDA) << c.keys;
    EXPECT_EQ(charAt(r, 12 + 56, 1), 0xBF) << c.keys;
    EXPECT_EQ(footerOf(r, t), c.footer) << c.keys;
    EXPECT_EQ(r.screenText(2, t.column + 1, static_cast<int>(std::string(c.heading).size())), c.heading) << c.keys;
  }
}

TEST(HelpScreen, ThePromptUnderHelpGoesOnAsItWas) {
  // Help over the exit question, closed by Esc and by a click past the last page.
  for (const char* close : {"<Esc>", "<Click:L>"}) {
    EditorRig before = runWithHelp("ab<Alt-X>");
    EditorRig during = runWithHelp(std::string("ab<Alt-X><Alt-H>"));
    EXPECT_EQ(during.screenText(2, 14, 14), "Exit or Shell ") << close;
    EditorRig after = runWithHelp(std::string("ab<Alt-X><Alt-H>") + close);
    EXPECT_EQ(after.platform->display.memory, before.platform->display.memory) << close;
    EXPECT_EQ(after.display().cursorColumn, before.display().cursorColumn) << close;
    EXPECT_EQ(after.display().cursorShape, before.display().cursorShape) << close;
    EXPECT_FALSE(after.e().keys.helpShowing);
    // The question is still waiting: N answers it and typing goes on.
    EditorRig answered = runWithHelp(std::string("ab<Alt-X><Alt-H>") + close + "Nc");
    EXPECT_FALSE(answered.e().loop.quitRequested) << close;
    EXPECT_EQ(answered.pageChar(3, 1), 'c') << close;
  }
}

// Inside a menu help follows the activity the menu was opened from; Esc gives the menu
// back as it was, still waiting for its choice.
TEST(HelpScreen, HelpInsideAMenuLeavesTheMenuOpen) {
  struct Case { const char* opened; int row; const char* shown; };
  const Case cases[] = {
      {"<Esc><Alt-F>", 2, "VEXILON v3.2 - Quick Reference"},        // from the edit screen
      {"<Alt-T><Click:R>", 0, "Tab Setup (Alt-T)"},                  // from a prompt's pop-up
  };
  for (const Case& c : cases) {
    const std::string opened = c.opened;
    EditorRig during = runWithHelp(opened + "<Alt-H>");
    std::string screen;
    for (int row = 1; row <= kRows; ++row) screen += during.screenText(row);
    EXPECT_NE(screen.find(c.shown), std::string::npos) << c.opened;
    EditorRig before = runWithHelp(opened);
    EditorRig after = runWithHelp(opened + "<Alt-H><Esc>");
    EXPECT_EQ(after.platform->display.memory, before.platform->display.memory) << c.opened;
  }
  EditorRig chosen = runWithHelp("<Esc><Alt-F><Alt-H><Esc>D");
  EXPECT_NE(chosen.screenText(24).find("Delete File."), std::string::npos) << chosen.screenText(24);
}

TEST(HelpScreen, QuickReferenceTurnsItsPagesAndLeaves) {
  struct Case { const char* keys; char digit; bool showing; };
  const Case cases[] = {
      {"<Alt-H>", '1', true},
      {"<Alt-H>x", '2', true},
      {"<Alt-H><F1>", '2', true},
      {"<Alt-H>x<PgUp>", '1', true},
      {"<Alt-H><PgUp>", '1', true},
      {"<Alt-H>xy", '3', true},
      {"<Alt-H><Click:L>", '2', true},
      {"<Alt-H><Mouse:40,12><Mouse:41,13>", '1', true},  // moving the mouse turns nothing
      {"<Alt-H>xyz", ' ', false},  // past page 3
      {"<Alt-H>x<Esc>", ' ', false},
  };
  for (const Case& c : cases) {
    EditorRig r = runWithHelp(std::string("q") + c.keys);
    if (c.showing) {
      EXPECT_EQ(r.screenText(2, 3, 51), "VEXILON v3.2 - Quick Reference Command Guide - Page") << c.keys;
      EXPECT_EQ(charAt(r, 55, 2), c.digit) << c.keys;
    } else {
      EXPECT_EQ(r.screenText(1, 1, 2), "q ") << c.keys;  // the edit screen is back
    }
  }
}

TEST(HelpScreen, AMacroOpensHelpAndTurnsItsPages) {
  // Macro 1 is put in after start-up, which loads the macro file.
  auto playMacro = [](std::initializer_list<std::uint8_t> keys) {
    auto rig = std::make_unique<EditorRig>("<Alt-1>", withHome(builtHome()));
    Macro& m = rig->e().keys.macros[0];
    m.length = static_cast<int>(keys.size());
    std::copy(keys.begin(), keys.end(), m.keys.begin());
    rig->runLoop();
    return rig;
  };
  // Alt-H, then a key that turns to page 2: the help screen reads the macro's keys.
  const auto paging = playMacro({kEsc, scan::AltH, 'x'});
  EXPECT_EQ(charAt(*paging, 55, 2), '2');
  // Alt-H, three keys that turn past the last page, then typing: the macro goes on.
  const auto after = playMacro({kEsc, scan::AltH, 'x', 'y', 'z', 'a', 'b'});
  EXPECT_EQ(after->pageChar(1, 1), 'a');
  EXPECT_EQ(after->pageChar(2, 1), 'b');
  EXPECT_EQ(after->screenText(1, 1, 3), "ab ");
}

TEST(HelpScreen, MissingFileShowsItsBoxButTheQuickReferenceStays) {
  test::TempDir home;
  EditorRig prompt = EditorRig::run("<Alt-X><Alt-H>", withHome(home.path.string()));
  EXPECT_EQ(prompt.screenText(12, 19, 41), "Vexilon Help File VEXILONR.HLP not found.");
  EXPECT_EQ(charAt(prompt, 18, 11), 0xDA);
  EXPECT_EQ(charAt(prompt, 62, 13), 0xD9);
  EditorRig quick = EditorRig::run("<Alt-H>", withHome(home.path.string()));
  EXPECT_EQ(charAt(quick, 55, 2), '1');
  // Any key closes the box; the question is still waiting.
  EditorRig closed = EditorRig::run("<Alt-X><Alt-H>xN", withHome(home.path.string()));
  EXPECT_FALSE(closed.e().loop.quitRequested);
  EXPECT_NE(closed.screenText(12, 19, 41), "Vexilon Help File VEXILONR.HLP not found.");
}

TEST(HelpScreen, AHelpFileCutShortCountsAsMissingAndIsTriedAgain) {
  test::TempDir home;
  home.write(help::kHelpFileName, std::string(100, 'x'));  // page 1 only reaches byte 488
  EditorRig r("", withHome(home.path.string()));
  HelpFile& file = r.e().helpFile;
  EXPECT_FALSE(readHelpPage(file, r.platform->files, 1));
  EXPECT_EQ(file.state, HelpFile::State::NotOpened) << "closed after the short read, opened again next time";
  std::filesystem::copy_file(VX_HELP_FILE, home.path / help::kHelpFileName,
                             std::filesystem::copy_options::overwrite_existing);
  const auto page = readHelpPage(file, r.platform->files, 1);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->size(), 488u);
  EXPECT_EQ(file.state, HelpFile::State::Open);
}

}  // namespace
}  // namespace vx

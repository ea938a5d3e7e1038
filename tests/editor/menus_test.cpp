// The pull-down menus and the prompts' pop-up menus, driven by key and mouse scripts on
// the real editor: what each item types, how the bar is walked, what the screen shows.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "editor/editor_menus.h"
#include "tests/editor_rig.h"
#include "ui/menus.h"

namespace vx {
namespace {

using test::EditorRig;

// Keys as the key reader holds them, spelled "Alt-G C".
std::string spelled(const std::string& keys) {
  std::string out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!out.empty()) out += ' ';
    const auto b = static_cast<std::uint8_t>(keys[i]);
    if (b == 0 && i + 1 < keys.size()) out += keyName(extendedKey(static_cast<std::uint8_t>(keys[++i])));
    else if (b > ' ' && b < 127) out += static_cast<char>(b);
    else out += keyName(plainKey(b));
  }
  return out;
}

// The bar opened as Esc opens it (or as the right button does), the script answering
// it; what the choice left for the key reader.
std::string chosenKeys(const std::string& script, bool animator, bool openFirst = false) {
  EditorRig r(script);
  r.e().animation.animationMode = animator;
  openMenuBar(r.e(), openFirst);
  return spelled(r.e().keys.pendingKeys);
}

TEST(Menus, EveryItemTypesItsCommandKeys) {
  struct Case { bool animator; const char* script; const char* keys; };
  const Case cases[] = {
      {false, "<Alt-F>L", "Alt-L"},       {false, "<Alt-F>v", "Alt-V"},     {false, "<Alt-F>D", "Alt-K"},
      {false, "<Alt-F>C", "Alt-O"},       {false, "<Alt-F>S", "Alt-S"},     {false, "<Alt-F>Q", "Alt-X"},
      {false, "<Alt-G>c", "Alt-G C"},     {false, "<Alt-G>M", "Alt-G M"},   {false, "<Alt-G>F", "Alt-G F"},
      {false, "<Alt-G>T", "Alt-G T"},     {false, "<Alt-O>C", "Alt-F"},     {false, "<Alt-O>T", "Alt-T"},
      {false, "<Alt-O>R", "Alt-N"},       {false, "<Alt-O>P", "Alt-P"},     {false, "<Alt-S>C", "Alt-C"},
      {false, "<Alt-S>S", "Alt-E"},       {false, "<Alt-S>I", "Alt-I"},     {false, "<Alt-S>D", "Alt-Y"},
      {false, "<Alt-S>R", "Alt-R"},       {false, "<Alt-C>F", "Alt-A"},     {false, "<Alt-C>D", "Alt-D"},
      {false, "<Alt-C>U", "Alt-U"},       {false, "<Alt-T>D", "Alt-M"},     {false, "<Alt-T>S", "Alt-E T"},
      {false, "<Alt-T>A", "Alt-J"},       {false, "<Alt-T>I", "Ins"},       {false, "<Alt-T>F", "Ctrl-PrtSc"},
      {true, "<Alt-A>S", "Alt-Q"},        {true, "<Alt-A>C", "Alt-W"},      {true, "<Alt-A>E", "Alt-Z"},
      {true, "<Alt-A>I", "Alt-J I"},      {true, "<Alt-A>L", "Alt-J L"},    {true, "<Alt-A>k", "Alt-J K"},
      {true, "<Alt-A>M", "Alt-J M"},      {true, "<Alt-A>R", "Alt-J R"},    {true, "<Alt-A>P", "Alt-J P"},
      {true, "<Alt-T>A", "Alt-J N"},
      // Help has no items: a mouse button chooses it, and Enter does nothing.
      {false, "<Mouse:74,1><Click:R>", "Alt-H"},
      {false, "<Mouse:74,1><Click:L>", "Alt-H"},
      {false, "<Mouse:74,1><Enter><Esc>", ""},
      // The left button chooses the line under it as the right does; let go anywhere
      // else, it leaves the menus open where the right button closes them.
      {false, "<Mouse:64,1><Mouse:66,3><Click:L>", "Alt-M"},
      {false, "<Mouse:64,1><Mouse:66,3><Mouse:64,1><Click:L><Mouse:66,4><Click:L>", "Alt-E T"},
      {false, "<Mouse:64,1><Mouse:40,20><Click:L><Mouse:66,3><Enter>", "Alt-M"},
      {false, "<Mouse:64,1><Mouse:40,20><Click:R><Mouse:66,3><Enter>", ""},
      {false, "<Mouse:74,1><Mouse:74,20><Click:L><Esc>", ""},
      // Outside Animator mode Alt-A opens nothing: C still chooses in the Screen menu.
      {false, "<Alt-S><Alt-A>C", "Alt-C"},
  };
  for (const Case& c : cases) EXPECT_EQ(chosenKeys(c.script, c.animator), c.keys) << c.script;
}

TEST(Menus, KeyboardWalksTheBar) {
  struct Case { bool animator; const char* script; const char* keys; };
  const Case cases[] = {
      {false, "<Right><Right><Down><Enter>", "Alt-T"},                // Files, Global, Options: Tab Setup
      {false, "<Right><Right><Right><Right><Enter>", "Alt-A"},        // Screen skips to Color
      {true, "<Right><Right><Right><Right><Enter>", "Alt-Q"},         // ... unless in Animator mode
      {false, "<Alt-C><Left><Enter>", "Alt-C"},                       // and back again
      {false, "<Left><Enter>", "Alt-L"},                              // no wrap at either end
      {false, "<Alt-T><Right><Right><Alt-T><Enter>", "Alt-M"},
      {false, "<Alt-G><Up><Up><Enter>", "Alt-G C"},                   // Up and Down stop at the ends
      {false, "<Alt-G><Down><Down><Down><Down><Down><Enter>", "Alt-G T"},
      {true, "<Alt-A><Down><Down><Down><Enter>", "Alt-J I"},          // over the separator
      {true, "<Alt-A><Mouse:45,20><Up><Enter>", "Alt-J P"},            // Up from below the menu
      {false, "<Alt-F><Esc>", ""},
      {false, "Z<Esc>", ""},                                          // no item has that letter
  };
  for (const Case& c : cases) EXPECT_EQ(chosenKeys(c.script, c.animator, true), c.keys) << c.script;
}

// Hovering along the bar opens each title in turn; the drop-down of the title before
// goes, and the one under the pointer shows, its title marked.
TEST(Menus, HoveringOpensEveryTitle) {
  struct Case { int column; const char* firstItem; };
  const Case cases[] = {{4, "Load"},       {12, "Copy"}, {21, "Character Set"}, {31, "Clear Page"},
                        {40, "Screen Redraw"}, {55, "Fore/Back"}, {63, "Draw Mode"}, {73, ""}};
  for (const Case& c : cases) {
    // In Animator mode (Alt-J T), where every title opens.
    const std::string script = "Hello<Alt-J>T<Click:R><Mouse:13,1><Mouse:" + std::to_string(c.column + 1) + ",1>";
    EditorRig r = EditorRig::run(script);
    const std::string row3 = r.screenText(3);
    SCOPED_TRACE(c.column);
    if (*c.firstItem != 0) {
      EXPECT_NE(row3.find(c.firstItem), std::string::npos) << row3;
    }
    if (c.column != 12) {
      EXPECT_EQ(row3.find("Copy"), std::string::npos) << row3;
    }
    EXPECT_EQ(r.screenAttr(c.column + 1, 1), r.e().ui.scheme[slot::MenuFirst + 2]);
  }
}

TEST(Menus, AnimationTitleIsGreyedAndNeverOpensInNormalMode) {
  EditorRig r = EditorRig::run("<Click:R><Mouse:32,1><Mouse:42,1>");
  EXPECT_NE(r.screenText(3).find("Clear Page"), std::string::npos);
  for (int x = 40; x < 49; ++x) EXPECT_EQ(r.screenAttr(x, 1), r.e().ui.scheme[slot::MenuFirst + 3]) << x;
}

TEST(Menus, EscAndARightClickOutsideCloseWithNothingChosen) {
  const EditorRig before = EditorRig::run("Hello<Left>");
  for (const char* close : {"<Esc><Esc>", "<Esc><Mouse:40,20><Click:R>", "<Click:R><Mouse:5,1><Esc>"}) {
    EditorRig r = EditorRig::run(std::string("Hello<Left>") + close);
    EXPECT_EQ(r.display().memory, before.platform->display.memory) << close;
    EXPECT_EQ(r.display().cursorColumn, 5) << close;
    EXPECT_TRUE(r.e().keys.pendingKeys.empty()) << close;
    EXPECT_EQ(r.beeps(), 0) << close;
  }
}

// The chosen keys run as if typed: the command's first question takes its answer from
// them without being shown.
TEST(Menus, ChoicesRunTheirCommands) {
  // What each command shows first, on the row it shows it.
  struct Case { const char* script; int row; const char* shown; };
  const Case cases[] = {
      {"<Esc><Alt-G>c", 24, "Global Copy Screen into Page?"},
      {"<Esc><Alt-F>v", 24, "View Screen.  Type in filename"},
      {"<Esc><Alt-F>D", 24, "Delete File.  Type in filename"},
      {"<Esc><Alt-F>C", 24, "Type new Drive/Directory (d:\\path)"},
      {"<Esc><Alt-O>T", 25, "Move using \x1b\x1a Arrows."},
      {"<Esc><Alt-O>R", 24, "Move using Arrow Keys."},
      {"<Esc><Alt-S>C", 24, "Do you want to CLEAR this Page"},
      {"Hello<Home><Esc><Alt-S>I", 2, "Hello"},                    // the line pushed down
      {"Hello<Down><Home>World<Up><Esc><Alt-S>D", 1, "World"},      // the line below moved up
      {"<Alt-J>THello<Left><Esc><Alt-A>C", 24, "Please Type Replacement Key"},
  };
  for (const Case& c : cases) {
    EditorRig r = EditorRig::run(c.script);
    EXPECT_NE(r.screenText(c.row).find(c.shown), std::string::npos) << c.script << ": " << r.screenText(c.row);
  }

  // Toggles by the mouse: the right button released over Draw Mode.
  EditorRig draw = EditorRig::run("<Click:R><Mouse:64,1><Mouse:66,3><Click:R>");
  EXPECT_TRUE(draw.e().draw.drawMode);
  EXPECT_EQ(draw.screenText(1), EditorRig::run("").screenText(1));  // the bar has gone
}

TEST(Menus, PromptOffersItsChoicesOnTheRightButton) {
  // The page question: one entry per page, Toggle and Abort.
  EditorRig shown = EditorRig::run("<Alt-E><Click:R>");
  const int pages = shown.e().pages.pageCount;
  EXPECT_EQ(shown.screenText(6, 3, 10), "\xB3 Page\xFF" "1  ");
  EXPECT_EQ(shown.screenText(5 + pages + 1, 4, 7), " Toggle");
  EXPECT_EQ(shown.screenText(5 + pages + 2, 4, 6), " Abort");

  const bool layers = EditorRig::run("").e().pages.layersShown;
  const std::string toggleRow = std::to_string(5 + pages + 1);
  EditorRig toggled = EditorRig::run("<Alt-E><Click:R><Mouse:6," + toggleRow + "><Click:R>");
  EXPECT_EQ(toggled.e().pages.layersShown, !layers);
  EXPECT_EQ(toggled.screenText(6, 3, 10), EditorRig::run("").screenText(6, 3, 10));  // the pop-up has gone

  // By key inside the pop-up: the page digit.
  EditorRig page = EditorRig::run("<Alt-E><Click:R>2");
  EXPECT_EQ(page.e().pages.currentPage, 2);

  // A loop of its own: the screen dragged by the mouse, then Abort from the pop-up.
  EditorRig moved = EditorRig::run("Hello<Alt-G>M<Mouse:3,2><Click:R><Mouse:6,7><Click:R>");
  EXPECT_EQ(moved.screenText(1, 1, 5), "Hello");
}

// Random walks over the bar by keys and mouse, ended by Esc: the menus always close with
// the screen, the cursor and its shape as they were, having chosen nothing or an item.
TEST(Menus, RandomWalksCloseCleanlyWithAKnownChoice) {
  std::set<std::string> known{""};
  for (const bool animator : {false, true})
    for (const MenuTitle& t : editorMenuBar(animator)) {
      known.insert(spelled(t.keys));
      for (const MenuItem& item : t.items) known.insert(spelled(item.keys));
    }
  const char* keys[] = {"<Up>", "<Down>", "<Left>", "<Right>", "<Enter>", "<Alt-F>", "<Alt-A>",
                        "<Alt-T>", "<Alt-S>", "c", "d", "x", "<PgDn>", "<Click:R>", "<Click:L>"};
  std::mt19937 rng(20261216);
  for (int run = 0; run < 150; ++run) {
    const bool animator = rng() % 2 == 0, openFirst = rng() % 2 == 0;
    std::string script;
    for (int n = static_cast<int>(rng() % 12); n > 0; --n) {
      if (rng() % 3 == 0) {
        script += "<Mouse:" + std::to_string(rng() % 80 + 1) + "," + std::to_string(rng() % 23 + 1) + ">";
      } else {
        script += keys[rng() % std::size(keys)];
      }
    }
    script += "<Esc>";
    EditorRig r(script);
    r.e().animation.animationMode = animator;
    const Display before = r.display();
    openMenuBar(r.e(), openFirst);
    SCOPED_TRACE(script);
    EXPECT_EQ(r.display().memory, before.memory);
    EXPECT_EQ(r.display().cursorColumn, before.cursorColumn);
    EXPECT_EQ(r.display().cursorRow, before.cursorRow);
    EXPECT_EQ(r.display().cursorShape, before.cursorShape);
    EXPECT_FALSE(r.platform->mouse.pointerVisible());
    EXPECT_TRUE(known.count(spelled(r.e().keys.pendingKeys))) << spelled(r.e().keys.pendingKeys);
  }
}

TEST(Menus, ChoiceTextBecomesEntries) {
  struct Case { const char* text; const char* entries; };
  const Case cases[] = {
      {"Move Block using Arrows.  Press [~ENTER~] when satasfied.  [~ESC~] Aborts", "Save Changes=Enter Abort=Esc"},
      {"Page\xFF~1~ Page\xFF~2~ ~T~oggle ~ESC~", "Page\xFF" "1=1 Page\xFF" "2=2 Toggle=T Abort=Esc"},
      {"Animator Options: ~I~nclude mar~K~er or [~ESC~]", "Include=I marKer=K Abort=Esc"},
      {"Do it? (~Y~es/~N~o)  \b", "Yes=Y No=N"},
      {"Press [~SPACE~] 9~X~ no-marks ~Q", "X=X"},  // long marks other than ESC and ENTER are skipped
      {"~A~bcdefghijklmnopqrstuvwxyz", "Abcdefghijklmnopqrst=A"},
  };
  for (const Case& c : cases) {
    std::string got;
    for (const MenuItem& item : promptMenuItems(c.text)) {
      if (!got.empty()) got += ' ';
      got += item.text + "=" + spelled(item.keys);
    }
    EXPECT_EQ(got, c.entries) << c.text;
  }
}

}  // namespace
}  // namespace vx

// The edit loop driven by key scripts on the headless machine, as a person would type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/editor_rig.h"

namespace vx {
namespace {

using EditorRun = test::EditorRig;

EditorRun run(const std::string& script, const std::function<void(Editor&)>& prepare = {},
              HeadlessOptions options = {}) {
  return EditorRun::run(script, {.options = options, .prepare = prepare});
}

TEST(EditLoop, TitleScreenEatsTheFirstKey) {
  EditorRun r = run("");
  EXPECT_EQ(r.editor->area.cursorColumn, 1);
  EditorRun typed = run("A");
  EXPECT_EQ(typed.pageChar(1, 1), 'A');
  EXPECT_EQ(typed.pageAttr(1, 1), 0x0F);  // white on black, the start-up colours
}

TEST(EditLoop, TypingWrapsAtColumn80) {
  EditorRun r = run("<End>XY");
  EXPECT_EQ(r.pageChar(80, 1), 'X');
  EXPECT_EQ(r.pageChar(1, 2), 'Y');
  EXPECT_EQ(r.editor->area.cursorRow, 2);
  // On the last editable row the cursor stays in column 80 and overwrites it.
  EditorRun last = run("<Ctrl-PgDn>XY");
  EXPECT_EQ(last.pageChar(80, 23), 'Y');
  EXPECT_EQ(last.editor->area.cursorColumn, 80);
  EXPECT_EQ(last.editor->area.cursorRow, 23);
}

TEST(EditLoop, InsertModeShiftsUpToColumn79) {
  struct Case { const char* script; int column; const char* expect; };
  // "abc" typed into columns 78-80 (the cursor wraps), then back to column 80 of row 1.
  const std::string setup = "<End><Left><Left>abc<Up><End>";
  const Case cases[] = {
      {"<Left><Left><Left><Ins>Z", 77, "Z ab"},  // shifts right; c in column 80 is lost
      {"<Left><Left><Ins>Z", 78, " Zab"},
      {"<Left><Ins>Z", 79, " aZc"},              // column 79 overwrites
      {"<Ins>Z", 80, " abZ"},                    // column 80 overwrites
  };
  for (const Case& c : cases) {
    EditorRun r = run(setup + c.script);
    std::string got;
    for (int x = 77; x <= 80; ++x) got += static_cast<char>(r.pageChar(x, 1));
    EXPECT_EQ(got, c.expect) << c.script;
  }
}

TEST(EditLoop, SolidSpaceFromShiftOrCtrlSpace) {
  EditorRun r = run("<Shift-Space> <#0>");
  EXPECT_EQ(r.pageChar(1, 1), kSolidSpace);
  EXPECT_EQ(r.pageChar(2, 1), ' ');
}

TEST(EditLoop, MovementKeys) {
  struct Case { const char* script; int column, row; };
  const Case cases[] = {
      {"<Ctrl-End>", 80, 1},                     // blank row
      {"<Ctrl-Home>", 1, 1},                     // blank row
      {"<Tab><Tab>ab<Home><Ctrl-End>", 22, 1},   // after the last character
      {"<Tab><Tab>ab<End><Ctrl-Home>", 20, 1},   // the first character
      {"<Tab>", 10, 1},
      {"<Tab><Tab><Shift-Tab>", 10, 1},
      {"<Shift-Tab>", 80, 1},                    // no stop to the left
      {"<End><Tab>", 1, 1},                      // no stop to the right
      {"abc<Enter>", 1, 2},
      {"<PgDn><Enter>", 1, 23},
      {"<BS>", 1, 1},
      {"<Right><Right><Up><Left>", 2, 1},
      {"<Ctrl-PgDn>", 80, 23},
      {"<Ctrl-PgDn><Ctrl-PgUp>", 1, 1},
  };
  for (const Case& c : cases) {
    EditorRun r = run(c.script);
    EXPECT_EQ(r.editor->area.cursorColumn, c.column) << c.script;
    EXPECT_EQ(r.editor->area.cursorRow, c.row) << c.script;
  }
}

TEST(EditLoop, BackspaceDeletesLeftOfTheCursor) {
  EditorRun r = run("abc<Left><BS>");
  EXPECT_EQ(r.pageChar(1, 1), 'a');
  EXPECT_EQ(r.pageChar(2, 1), 'c');
  EXPECT_EQ(r.editor->area.cursorColumn, 2);
}

TEST(EditLoop, FullScreenEditingGivesRows24And25ToThePage) {
  EditorRun r = run("<F12><PgDn>X");
  EXPECT_EQ(editRows(r.editor->area), 25);
  EXPECT_EQ(r.pageChar(1, 25), 'X');
  EXPECT_EQ(r.screenText(25, 1, 1), "X");
  // Back to normal: the cursor returns to row 23 and the status line is drawn again.
  EditorRun back = run("<F12><PgDn><F12>");
  EXPECT_EQ(back.editor->area.cursorRow, 23);
  EXPECT_EQ(back.screenText(25, 1, 9), "( 1,23)  ");
}

TEST(EditLoop, StatusLine) {
  EditorRun r = run("<Right><Right><Right><Right><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>");
  EXPECT_EQ(r.screenText(25, 1, 9), "( 5,12)  ");
  EXPECT_EQ(r.screenAttr(1, 25), 0x0C);
  EXPECT_EQ(r.screenText(25, 10, 5), "Color");
  EXPECT_EQ(r.screenAttr(10, 25), 0x0F);
  EXPECT_EQ(r.screenText(25, 16, 4), "Text");
  EXPECT_EQ(r.screenText(25, 26, 6), "Page:1");
  EXPECT_EQ(r.screenText(25, 34, 4), "Set:");
  // Insert mode and another set show at once.
  EditorRun ins = run("<Ins><Alt-F3>");
  EXPECT_EQ(ins.screenText(25, 21, 3), "Ins");
  EXPECT_EQ(ins.screenText(25, 38, 2), "3 ");
  EXPECT_EQ(static_cast<std::uint8_t>(ins.screenText(25, 43, 1)[0]), 213);  // set 3, F1
}

TEST(EditLoop, FunctionKeysTypeTheActiveSet) {
  EditorRun r = run("<Alt-F7><F1><F10>");
  EXPECT_EQ(r.pageChar(1, 1), 1);
  EXPECT_EQ(r.pageChar(2, 1), 15);
}

TEST(EditLoop, NotAvailableInNormalMode) {
  EditorRun r = run("<Alt-Q>");
  EXPECT_EQ(r.screenText(24, 1, 40), "Function not available in Normal mode.  ");
}

TEST(EditLoop, RestoreRowBeforeLeavingIt) {
  EditorRun kept = run("abc<Down><Up><Alt-R>");
  EXPECT_EQ(kept.pageChar(1, 1), 'a');
  EditorRun restored = run("abc<Alt-R>");
  EXPECT_EQ(restored.pageChar(1, 1), ' ');
}

TEST(EditLoop, ExitAsksAndEnds) {
  EditorRun no = run("<Alt-X>N");
  EXPECT_FALSE(no.editor->loop.quitRequested);
  EditorRun yes = run("<Alt-X>Y");
  EXPECT_EQ(yes.exitCode, 0);
  EXPECT_TRUE(yes.editor->loop.quitRequested);
  EXPECT_EQ(yes.screenText(12, 28, 24), "Thanks for using Vexilon");
}

TEST(EditLoop, AFailingCommandComesBackToTheLoop) {
  // A help screen that fails stands in for any command.
  EditorRun r = run("ab<Alt-H>c", [](Editor& e) { e.keys.showHelp = [] { throw std::runtime_error("broken"); }; });
  EXPECT_EQ(r.pageChar(1, 1), 'a');
  EXPECT_EQ(r.pageChar(2, 1), 'b');
  EXPECT_EQ(r.pageChar(3, 1), 'c');  // the loop went on
  EditorRun shown = run("ab<Alt-H>", [](Editor& e) { e.keys.showHelp = [] { throw std::runtime_error("broken"); }; });
  EXPECT_EQ(shown.screenText(24, 1, 26), "Vexilon Operation Failure.");
}

TEST(EditLoop, TooLittleMemoryEndsAtOnce) {
  HeadlessOptions options;
  options.freeMemory = 9999;
  EditorRun r = run("abc", {}, options);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.screenText(1, 1, 61), "There is insufficient memory for Vexilon to operate properly.");
  EXPECT_EQ(r.screenText(2, 1, 41), "2 kbytes of additional space is required.");
}

TEST(EditLoop, ShellToTheCommandInterpreter) {
  struct Case { const char* comspec; const char* message; };
  const Case cases[] = {{"/bin/true", ""},
                        {"/nonexistent/shell", "Unable to shell to Dos.  COMMAND.COM not found."}};
  for (const Case& c : cases) {
    ::setenv("COMSPEC", c.comspec, 1);
    EditorRun r = run("a<Alt-X>S");
    EXPECT_EQ(r.editor->ui.message.pendingMessage, c.message) << c.comspec;
    EXPECT_EQ(r.pageChar(1, 1), 'a');
    EXPECT_EQ(r.screenText(1, 1, 1), "a");  // the screen is drawn again from the pages
  }
  ::unsetenv("COMSPEC");
}

TEST(EditLoop, MouseWalksTheCursorAndDrawsInDrawMode) {
  // Cursor at (5,5); the mouse three cells right and two up: Right x3, Up x2.
  EditorRun r = run("<Down><Down><Down><Down><Right><Right><Right><Right><Alt-M><Mouse:8,3>");
  EXPECT_EQ(r.editor->area.cursorColumn, 8);
  EXPECT_EQ(r.editor->area.cursorRow, 3);
  const std::uint8_t expected[][3] = {{6, 5, 196}, {7, 5, 196}, {8, 5, 217}, {8, 4, 179}, {8, 3, 179}};
  for (const auto& c : expected) EXPECT_EQ(r.pageChar(c[0], c[1]), c[2]) << int(c[0]) << "," << int(c[1]);
  EXPECT_EQ(r.pageChar(5, 5), ' ');  // drawing starts in the first cell entered
  EXPECT_EQ(r.screenText(25, 16, 4), "Draw");
}

TEST(EditLoop, MiddleButtonTogglesDrawModeAndTheMouseAnswersPrompts) {
  EditorRun draw = run("<Click:M>");
  EXPECT_TRUE(draw.editor->draw.drawMode);
  // Button 1 released at a prompt is Enter: Alt-X then a click exits.
  EditorRun quit = run("<Alt-X><Click:L>");
  EXPECT_TRUE(quit.editor->loop.quitRequested);
}

TEST(EditLoop, MessagesPopUpInFullScreenEditing) {
  EditorRun r = run("<F12><Alt-Q>");
  const std::string message = "Function not available in Normal mode.";
  // A framed box on rows 22-24, centred.
  const int column = (78 - static_cast<int>(message.size() + 1)) / 2 + 1;
  EXPECT_EQ(static_cast<std::uint8_t>(r.screenText(22, column, 1)[0]), 218);
  EXPECT_EQ(r.screenText(23, column + 1, static_cast<int>(message.size())), message);
  EXPECT_EQ(static_cast<std::uint8_t>(r.screenText(24, column, 1)[0]), 192);
  // The next key closes it and the page shows again.
  EditorRun closed = run("<F12><Alt-Q>x");
  EXPECT_EQ(closed.screenText(22, column, 1), " ");
}

}  // namespace
}  // namespace vx

/*
 * Asks whether to leave, runs the command interpreter, and closes the screen at the end. Leaving
 * is a request: the answer sets quitRequested, and closingSequence runs once the edit loop is
 * over. A shell overwrites the display but not the pages, so the picture is redrawn from the page
 * store afterwards.
 */
#include "editor/exit_shell.h"

#include <string>

#include "core/bios.h"
#include "core/text_screen.h"
#include "display/layers.h"
#include "display/mouse_input.h"
#include "editor/edit_loop.h"
#include "editor/editor.h"
#include "help/help_contexts.h"
#include "ui/prompts.h"

namespace vx {

// The header's extern declaration gives this constant external linkage; without it, a
// namespace-scope const would be private to this file.
const char kFarewell[] = "Thanks for using Vexilon";

namespace {

// Written where the interpreter runs: in display memory as ever, and by the platform on
// the screen the interpreter really gets (a terminal's normal screen).
constexpr char kShellNotice[] = "Type \"EXIT\" to return to Vexilon...\r\n\n";

// What a failed shell reports, by the error of the run.
std::string shellError(int error) {
  switch (error) {
    case 0: return "";
    case 2: return "  COMMAND.COM not found.";
    case 8: return "  Insufficient memory.";
    default: return "  Dos Error " + std::to_string(error) + " Occured";
  }
}

}  // namespace

void exitOrShell(Editor& e) {
  e.keys.helpContext = help::ExitOrShell;
  const std::uint8_t answer =
      askChoice(e.ui, "Do you want to exit Vexilon or Shell (~Y~es/~N~o/~S~hell)  \b", "YNS\r\x1b");
  // Enter counts as Yes. N and Esc match neither branch, so editing simply goes on.
  if (answer == 'Y' || answer == kEnter) e.loop.quitRequested = true;
  else if (answer == 'S') shellToDos(e);
}

void shellToDos(Editor& e) {
  Platform& p = e.platform;
  ShellResult result;
  // The 64000-byte check of the old machine: the child needs room to start.
  if (e.startup.freeMemory < 64000) {
    // Reports the refusal with the same code a failed run would give, so both share the message
    // below.
    result.error = 8;
  } else {
    const Attribute text = e.ui.scheme[slot::MessageText];
    setTextColours(p.display, foregroundOf(text), backgroundOf(text));
    consoleSetWindow(p.display, 1, 1, kColumns, kRows);
    consoleClearWindow(p.display);
    consoleWrite(p, kShellNotice);
    cursorNormal(p.display, e.ui.startupCursorShape);
    result = p.runShell(kShellNotice);
    // The child had the machine to itself, so the keyboard hook flag, mouse and cursor are set up
    // again.
    p.keyboardHookInstalled = e.settings.keyboardHook;
    initMouse(e.ui.mouse, e.platform);
    moveCursor(e, e.area.cursorColumn, e.area.cursorRow);
  }
  const std::string error = shellError(result.error);
  // Error 2 gives "Unable to shell to Dos.  COMMAND.COM not found."; success clears the pending
  // message.
  e.ui.message.pendingMessage = error.empty() ? "" : "Unable to shell to Dos." + error;
  if (!error.empty()) beep(p);
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  e.ui.statusDirty = true;
}

void closingSequence(Editor& e) {
  Platform& p = e.platform;
  if (e.keys.learningMacro != 0) finishLearning(e.keys, p);
  closeHelpFile(e.helpFile, p.files);
  cursorHidden(p.display);
  if (e.startup.startupVideoMode == 2 || e.startup.startupVideoMode == 3) {
    for (int i = 0; i <= 10; ++i) {
      // Each pass moves in three columns and one row per side: the last starts at column 31, row
      // 11.
      consoleSetWindow(p.display, 3 * i + 1, i + 1, kColumns - 3 * i, kRows - i);
      setTextColours(p.display, 15, i % 8);
      consoleClearWindow(p.display);
      p.delay(20);
      setTextColours(p.display, 15, 0);
      consoleClearWindow(p.display);
    }
  }
  setTextColours(p.display, 15, 0);
  // The loop leaves a small window behind, so the full one must return before the final clear and
  // the farewell's position.
  consoleSetWindow(p.display, 1, 1, kColumns, kRows);
  consoleClearWindow(p.display);
  setTextColours(p.display, 12, 0);
  consoleGoto(p.display, 28, 12);
  consoleWrite(p, kFarewell);
  e.startup.farewell = std::string(kFarewell) + "\n";
  consoleGoto(p.display, 1, 23);
  p.display.cursorShape = e.ui.startupCursorShape;
  p.mouseReset();
  p.flush();
}

}  // namespace vx

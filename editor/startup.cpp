/*
 * Takes the editor from launch to its exit code. startEditor plans the memory, settles the
 * display, fills the Editor with fresh work, finds the macro and help files and shows the title
 * screen; runEditor then loads a file named on the command line, runs the edit loop and closes.
 * Too little memory or an exception before the loop ends the run early, with the reason on the
 * console and in startup.farewell. The steps share the Editor, and several read what an earlier
 * one stored, so their order matters.
 */
#include "editor/startup.h"

#include <exception>
#include <string>

#include "core/bios.h"
#include "display/layers.h"
#include "display/mouse_input.h"
#include "editor/charset_chart.h"
#include "editor/edit_loop.h"
#include "editor/editor.h"
#include "editor/exit_shell.h"
#include "editor/load_save.h"
#include "editor/status_line.h"
#include "editor/title_screen.h"
#include "files/fresh_work.h"
#include "settings/memory_budget.h"
#include "ui/message_line.h"

namespace vx {
namespace {

constexpr char kMacroFileName[] = "VEXILONR.MAC";
constexpr char kStartHint[] = "Press Alt-H for Available Commands.";

void consoleColours(Editor& e, int foreground, int background) {
  setTextColours(e.platform.display, foreground, background);
}

// The mode found is stored before d.videoMode is overwritten, or the exit would have nothing to go
// back to. The colour scheme follows the mode runningTextMode returns, not the setting itself.
void chooseDisplay(Editor& e) {
  Display& d = e.platform.display;
  e.startup.startupVideoMode = d.videoMode;
  const int mode = runningTextMode(e.settings.videoModeSetting == 255 ? d.videoMode : (e.settings.videoModeSetting & 0xFF));
  e.ui.scheme = schemeForMode(e.settings, mode);
  d.videoMode = mode;
}

void rememberCursorShape(Editor& e) {
  const Display& d = e.platform.display;
  int shape = ((d.cursorShape.start << 8) | d.cursorShape.end) & 0x0F0F;
  if (shape == 0x0607 && d.videoMode == 7) shape = 0x0B0C;
  if (shape == 0x0067) shape = 0x0607;
  e.ui.startupCursorShape = CursorShape{static_cast<std::uint8_t>(shape >> 8), static_cast<std::uint8_t>(shape & 0xFF)};
}

// The DOS form of a host directory, ending in a backslash: the built-in setting first,
// then the one the program was started with, else the current directory.
std::string homeDirectory(Editor& e, const std::string& hostDirectory) {
  std::string home = e.settings.homeDirectory;
  if (home.empty()) home = hostDirectory.empty() ? e.platform.files.currentDirectory() : DosFiles::dosPath(hostDirectory);
  if (home.empty() || home.back() != '\\') home += '\\';
  return home;
}

void insufficientMemory(Editor& e, int kbytesShort) {
  Platform& p = e.platform;
  consoleClearWindow(p.display);
  const std::string first = "There is insufficient memory for Vexilon to operate properly.";
  const std::string second = std::to_string(kbytesShort) + " kbytes of additional space is required.";
  consoleWrite(p, first + "\r\n" + second + "\r\n");
  e.startup.farewell = first + "\n" + second + "\n";
}

}  // namespace

void setUpWork(Editor& e, const MemoryBudget& budget) {
  SaveFileState work = freshWork(e.settings, budget);
  e.colours = work.colours;
  e.pages = std::move(work.pages);
  e.animation = std::move(work.animation);
  e.area = work.area;
  e.loop.ruler = std::move(work.ruler);
  e.loop.markedBlock = work.markedBlock;
}

bool startEditor(Editor& e) {
  Platform& p = e.platform;
  consoleSetWindow(p.display, 1, 1, kColumns, kRows);
  initMouse(e.ui.mouse, e.platform);
  moveCursor(e, 1, 1);
  p.keyboardHookInstalled = e.settings.keyboardHook;
  e.ui.video.snowCheck = e.settings.snowCheck;

  e.startup.freeMemory = p.freeMemory;
  const MemoryBudget budget = planMemory(p.freeMemory, e.settings.pageCount, e.settings.animationCapacity);
  // Leaves before the video mode is changed or any pages are set up.
  if (!budget.enough) {
    insufficientMemory(e, budget.kbytesShort);
    return false;
  }

  // The mode comes first: rememberCursorShape tests d.videoMode, and buildSetRow further down
  // takes its colours from the scheme chosen here.
  chooseDisplay(e);
  rememberCursorShape(e);

  setUpWork(e, budget);
  consoleColours(e, 14, 0);
  consoleClearWindow(p.display);
  cursorHidden(p.display);

  e.ui.message.pendingMessage.clear();
  const DosFiles& files = p.files;
  e.keys.macroFilePath = homeDirectory(e, files.homeDirectory) + kMacroFileName;
  // A built-in home directory wins over the help directory as well, since homeDirectory looks at
  // it first.
  e.helpFile.path =
      homeDirectory(e, files.helpDirectory.empty() ? files.homeDirectory : files.helpDirectory) + help::kHelpFileName;
  if (!loadMacroFile(e.keys, p)) e.ui.message.pendingMessage = "Macro file invalid.  ";

  e.ui.message.popupRow = e.settings.popupRow;
  // Appended, so that a macro file warning stays in front of the hint.
  e.ui.message.pendingMessage += kStartHint;

  buildSetRow(e);
  showTitleScreen(e);

  consoleColours(e, 14, 0);
  consoleClearWindow(p.display);
  cursorNormal(p.display, e.ui.startupCursorShape);
  moveCursor(e, 1, 1);
  return true;
}

int runEditor(Editor& e) {
  // The edit loop and the closing sequence stay outside this try: an exception that leaves either
  // passes to the caller.
  try {
    if (!startEditor(e)) return 0;
    if (!e.platform.arguments.empty()) loadCommandLineFile(e, e.platform.arguments.front());
  } catch (const std::exception&) {
    // Nothing to go back to yet: the message is all the user gets.
    consoleSetWindow(e.platform.display, 1, 1, kColumns, kRows);
    consoleWrite(e.platform, std::string(kFailureMessage) + "\r\n");
    e.startup.farewell = std::string(kFailureMessage) + "\n";
    e.platform.display.cursorShape = e.ui.startupCursorShape;
    e.platform.mouseReset();
    return 0;
  }
  runEditLoop(e);
  closingSequence(e);
  return 0;
}

}  // namespace vx

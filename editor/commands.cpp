/*
 * Turns the scan code of an extended key into an action on the Editor. runCommand looks the code
 * up in a table of ranges and calls the handler found there; all handlers share one signature, so
 * one that serves several keys can work out from the code which was pressed. Many only pass the
 * call on to another module, while others ask a question first and return on Esc. Handlers that
 * change what the status line shows set statusDirty and leave the drawing to the edit loop.
 */
#include "editor/commands.h"

#include <string>

#include "display/layers.h"
#include "editor/animator/animator_command.h"
#include "editor/animator/cell_undo.h"
#include "editor/animator/editor_playback.h"
#include "editor/animator/undo_point.h"
#include "editor/block_marking.h"
#include "editor/charset_chart.h"
#include "editor/clear_colour_dialog.h"
#include "editor/colour_dialog.h"
#include "editor/colour_keys.h"
#include "editor/editor.h"
#include "editor/crosshair_ruler.h"
#include "editor/exit_shell.h"
#include "editor/file_commands.h"
#include "editor/global_options.h"
#include "editor/load_save.h"
#include "editor/page_commands.h"
#include "editor/page_edit.h"
#include "editor/paint.h"
#include "editor/status_line.h"
#include "editor/tab_setup.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

using Handler = void (*)(Editor&, std::uint8_t);

void notAvailableInNormalMode(Editor& e, std::uint8_t) { functionNotAvailable(e.ui, "Normal"); }

void changeCharacterCommand(Editor& e, std::uint8_t key) {
  // The mode is tested here and not in the table, so in Normal mode the key still counts as
  // handled and gives a message, not the beep of an unknown key.
  if (!e.animation.animationMode) {
    notAvailableInNormalMode(e, key);
    return;
  }
  changeCharacter(e);
}

void undoCommand(Editor& e, std::uint8_t key) {
  if (!e.animation.animationMode) {
    notAvailableInNormalMode(e, key);
    return;
  }
  undoLastChange(e, e.area.cursorColumn, e.area.cursorRow, e.pages.currentPage);
}

void redraw(Editor& e, std::uint8_t) { redrawCommand(e); }

void animatorOptions(Editor& e, std::uint8_t) { animatorCommand(e); }

void pagePrompt(Editor& e, std::uint8_t) {
  e.keys.helpContext = help::PageDisplay;
  const std::string prompt = "Display Page Layer (1-" + std::to_string(e.pages.pageCount) +
                             "), ~T~oggle Single/Layers, or [~ESC~]? ";
  const std::uint8_t answer = askPage(e.ui, prompt, e.pages.pageCount, true);
  // Esc leaves before the indicator and the screen are redrawn, as nothing has changed.
  if (answer == kEsc) return;
  if (answer == 'T') e.pages.layersShown = !e.pages.layersShown;
  else selectPage(e.pages, answer - '0');
  showPageIndicator(e);
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
}

void restoreLine(Editor& e, std::uint8_t) { restoreRowAndRecording(e, e.area.cursorRow); }

void tabSetupCommand(Editor& e, std::uint8_t) { tabSetup(e); }

void rulerCommand(Editor& e, std::uint8_t) { crosshairRuler(e); }

// Unless the answer was N or Esc, the picture is drawn again and, in Animator mode,
// replayed from the recording before the next key.
void clearCommand(Editor& e, std::uint8_t) {
  if (!clearPageCommand(e)) return;
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  e.animation.replayPending = true;
}

void insertLineCommand(Editor& e, std::uint8_t) { insertLine(e); }

void deleteLineCommand(Editor& e, std::uint8_t) { deleteLine(e); }

void changeDirectory(Editor& e, std::uint8_t) { changeDirectoryCommand(e); }

void deleteFile(Editor& e, std::uint8_t) { deleteFileCommand(e); }

void viewScreen(Editor& e, std::uint8_t) { viewScreenCommand(e); }

void exitOrShellCommand(Editor& e, std::uint8_t) { exitOrShell(e); }

void chooseSet(Editor& e, std::uint8_t s) {
  // Sets count from 1: Alt-F3 is AltF1 + 2 and gives 3, Ctrl-F2 is CtrlF1 + 1 and gives 12. The
  // test relies on the Alt-F codes lying above the Ctrl-F codes.
  e.loop.activeCharacterSet = s >= scan::AltF1 ? s - scan::AltF1 + 1 : s - scan::CtrlF1 + 11;
  e.ui.statusDirty = true;
}

void toggleInsert(Editor& e, std::uint8_t) {
  // The cursor shape is not set here; the edit loop derives it from insertMode at the top of its
  // next pass.
  e.loop.insertMode = !e.loop.insertMode;
  e.ui.statusDirty = true;
}

void deleteCommand(Editor& e, std::uint8_t) { deleteCharacter(e); }

void fullScreen(Editor& e, std::uint8_t) { toggleFullScreenEditing(e); }

void macroLearning(Editor& e, std::uint8_t) {
  // The same key starts and ends learning, so a macro in progress is finished before any question
  // is asked.
  if (e.keys.learningMacro != 0) {
    finishLearning(e.keys, e.platform);
    return;
  }
  e.keys.helpContext = help::MacroProgramming;
  const std::uint8_t answer = askChoice(e.ui, "Program Macro Key Sequence? (0-9,Esc) ", "0123456789\x1b");
  if (answer == kEsc) return;
  // Echoes the chosen digit and holds it for a tenth of a second, so that it can be seen before
  // the prompt goes.
  consoleWrite(e.platform, std::string(1, static_cast<char>(answer)));
  e.platform.delay(100);
  // Macros are numbered 1 to 10, because 0 in learningMacro means that none is being learned. The
  // digit 0 therefore stands for macro 10.
  startLearning(e.keys, answer == '0' ? 10 : answer - '0');
  e.ui.statusDirty = true;
}

void macroPlay(Editor& e, std::uint8_t s) {
  // Alt-4 is Alt1 + 3 and gives 4. The ten scan codes must follow one another for this to hold.
  const int n = s - scan::Alt1 + 1;  // Alt-0 plays macro 10
  // A macro cannot be played while it is still being learned, or it would run from an unfinished
  // recording. The number held in endedByOwnKey is refused in the same way.
  if (n == e.keys.learningMacro || n == e.keys.endedByOwnKey) {
    doubleBeep(e.platform);
    return;
  }
  startPlaying(e.keys, n);
}

// Passes the whole edit area, from column 1 of row 1 to the last column of the last editable row.
void saveScreen(Editor& e, std::uint8_t) { saveCommand(e, 1, 1, kColumns, editRows(e.area), false); }

void loadScreen(Editor& e, std::uint8_t) {
  e.keys.helpContext = help::Load;
  loadCommand(e, "Load Screen", true);
  // The screen is redrawn whether or not the user went through with the load.
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
}

void refuse(Editor& e, std::uint8_t) { beep(e.platform); }

void blockCommand(Editor& e, std::uint8_t) { markBlock(e, false); }

void drawModeCommand(Editor& e, std::uint8_t) { toggleDrawMode(e.draw, e.loop.lastMove, e.ui.statusDirty); }

void paintCommand(Editor& e, std::uint8_t) { paint(e); }

void globalCommand(Editor& e, std::uint8_t) { globalOptions(e); }

void chartCommand(Editor& e, std::uint8_t) {
  e.keys.helpContext = help::CharacterSetChart;
  // The chart opens on the active set, and the set it returns becomes the active one.
  e.loop.activeCharacterSet = runCharsetChart(e.ui, buildCharsetChart(e.ui.scheme), e.loop.activeCharacterSet);
}

void colourCommand(Editor& e, std::uint8_t) { colourDialog(e); }

void clearColourCommand(Editor& e, std::uint8_t) { clearColourDialog(e); }

void underCursorCommand(Editor& e, std::uint8_t) { colourUnderCursor(e); }

// One row of the key table. Both ends belong to the range, and a single key has its code in both
// fields. The first matching row wins, so a later row that overlaps an earlier one would not be
// reached for the shared codes.
struct Command {
  std::uint8_t first, last;  // a range of scan codes
  Handler run;
};

// The command keys by scan code; a key not in the table beeps.
constexpr Command kCommands[] = {
    {scan::AltA, scan::AltA, colourCommand},
    {scan::AltB, scan::AltB, blockCommand},
    {scan::AltD, scan::AltD, clearColourCommand},
    {scan::AltC, scan::AltC, clearCommand},
    {scan::AltI, scan::AltI, insertLineCommand},
    {scan::AltK, scan::AltK, deleteFile},
    {scan::AltN, scan::AltN, rulerCommand},
    {scan::AltO, scan::AltO, changeDirectory},
    {scan::AltT, scan::AltT, tabSetupCommand},
    {scan::AltV, scan::AltV, viewScreen},
    {scan::AltY, scan::AltY, deleteLineCommand},
    {scan::AltE, scan::AltE, pagePrompt},
    {scan::AltJ, scan::AltJ, animatorOptions},
    {scan::AltF, scan::AltF, chartCommand},
    {scan::AltG, scan::AltG, globalCommand},
    {scan::AltP, scan::AltP, paintCommand},
    {scan::AltM, scan::AltM, drawModeCommand},
    {scan::AltQ, scan::AltQ, redraw},
    {scan::AltW, scan::AltW, changeCharacterCommand},
    {scan::AltZ, scan::AltZ, undoCommand},
    {scan::AltR, scan::AltR, restoreLine},
    {scan::AltU, scan::AltU, underCursorCommand},
    {scan::AltX, scan::AltX, exitOrShellCommand},
    {scan::AltS, scan::AltS, saveScreen},
    {scan::AltL, scan::AltL, loadScreen},
    {scan::AltEquals, scan::AltEquals, macroLearning},
    {scan::Alt1, scan::Alt0, macroPlay},        // Alt-1 .. Alt-0
    {scan::AltF1, scan::AltF1 + 9, chooseSet},  // Alt-F1 .. Alt-F10
    {scan::CtrlF1, scan::CtrlF1 + 4, chooseSet},  // Ctrl-F1 .. Ctrl-F5
    {scan::Ins, scan::Ins, toggleInsert},
    {scan::Del, scan::Del, deleteCommand},
    {scan::CtrlPrtSc, scan::CtrlPrtSc, fullScreen},
};

}  // namespace

bool runCommand(Editor& e, std::uint8_t scanCode) {
  // These ten keys type characters, so they are handed back before the table is searched and a row
  // for them would have no effect.
  if (scanCode >= scan::F1 && scanCode < scan::F1 + 10) return false;
  for (const Command& c : kCommands) {
    if (scanCode >= c.first && scanCode <= c.last) {
      c.run(e, scanCode);
      return true;
    }
  }
  refuse(e, scanCode);
  // A beep counts as handling the key: false is kept for the typing keys alone, and a caller may
  // type a character on it.
  return true;
}

// Shifts the cursor's row left from the cursor column, with an erase cell made from the editor's
// colours as the filler. The cursor itself does not move, which is why Backspace steps left before
// calling this.
void deleteCharacter(Editor& e) {
  shiftRowLeft(pageEdit(e), e.area.cursorColumn, e.area.cursorRow, eraseCell(e.colours));
}

}  // namespace vx

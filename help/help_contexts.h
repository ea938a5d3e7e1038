// The activities a helpContext names. Each command sets its number while its prompts
// are up: Alt-H shows the topic of that number, and the mouse moves the cursor only in
// the activities that say so.
#pragma once
#include "keys/key_reader.h"

namespace vx::help {

constexpr int None = 0;             // Alt-H does nothing
constexpr int Editing = kEditLoopHelpContext;  // the edit loop: the built-in quick reference
constexpr int ColourDialog = 2;
constexpr int BlockMarking = 3;
constexpr int BlockOptions = 4;
constexpr int BlockCopyMove = 5;
constexpr int ClearPage = 6;
constexpr int ClearColour = 7;
constexpr int CharacterSetChart = 8;
constexpr int GlobalOptions = 9;
constexpr int EntryScan = 10;
constexpr int AnimatorOptions = 11;
constexpr int DeleteFile = 12;
constexpr int Load = 13;
constexpr int Ruler = 14;
constexpr int ChangeDirectory = 15;
constexpr int Paint = 16;
constexpr int RedrawSpeed = 17;
constexpr int Save = 18;
constexpr int TabSetup = 19;
constexpr int ViewScreen = 20;
constexpr int ChangeCharacter = 21;
constexpr int ExitOrShell = 22;
constexpr int MacroProgramming = 23;
constexpr int FillOptions = 24;
constexpr int TextOperations = 25;
constexpr int PageDisplay = 26;
constexpr int LimitAdjuster = 27;
constexpr int MarkerDialog = 28;
constexpr int IncludeDialog = 29;
constexpr int IncludeViewDone = 30;
constexpr int PlaybackPause = 31;
constexpr int PauseOptions = 32;
constexpr int LimitMarkerChoice = 33;
constexpr int GlobalCopyPage = 34;

// Activities in which moving the mouse moves the text cursor.
constexpr bool mouseMovesCursor(int context) {
  switch (context) {
    case Editing: case BlockMarking: case BlockOptions: case BlockCopyMove: case GlobalOptions: case Ruler:
      return true;
    default:
      return false;
  }
}

}  // namespace vx::help

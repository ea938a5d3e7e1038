// Leaving the editor: Alt-X asks whether to exit or to shell to the command
// interpreter; the closing sequence ends the program.
#pragma once

namespace vx {

struct Editor;

void exitOrShell(Editor& e);
void shellToDos(Editor& e);
// After the edit loop: finishes a macro being learned, closes the screen in shrinking
// rectangles and writes the farewell.
void closingSequence(Editor& e);

extern const char kFarewell[];

}  // namespace vx

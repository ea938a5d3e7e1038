// The file selector: asks for a file or directory name. To load, delete or change
// directory it fills the screen with the entries of a directory, six to a row, that the
// person walks with the arrow keys or the mouse, or he types a name (a name with
// wildcards lists that pattern instead); to save it only asks for a name on the bottom
// rows. Whichever way, the answer goes through checkFileName.
#pragma once
#include <string>
#include <string_view>

#include "ui/file_names.h"
#include "ui/ui_context.h"

namespace vx {

// What the selector keeps between runs, owned by the program.
struct FileSelectorState {
  // The directory and pattern listed last ("C:\WORK\*.ANS"). With keepDirectory off,
  // every run starts again in the current directory with "*.*".
  std::string listingDirectory;
  bool keepDirectory = false;
  // The answer of the last run: the full name and what the check found.
  FileCheck answer;
};

// Asks for the name; the title leads the prompt, and a name typed without an extension
// gets the default one (empty for none). True when a good name was chosen: it is then in state.answer. False for
// Esc, or when the check refused the name, whose reason is then in pendingMessage.
bool runFileSelector(UiContext& ui, FileSelectorState& state, std::string_view title,
                     std::string_view defaultExtension, SelectorMode mode);

}  // namespace vx

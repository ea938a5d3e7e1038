// The file-management commands of the Files menu: change directory, delete a file and
// view a screen file without loading it into a page.
#pragma once

namespace vx {

struct Editor;

// Alt-O: a directory chosen from the list or typed; "Invalid Directory." when it
// cannot be entered, and the current directory stays.
void changeDirectoryCommand(Editor& e);

// Alt-K: a file chosen, confirmed and deleted. Directories and read-only files are
// refused; a failure is told on the message line.
void deleteFileCommand(Editor& e);

// Alt-V: a screen file drawn on the display alone, kept up until Enter.
void viewScreenCommand(Editor& e);

}  // namespace vx

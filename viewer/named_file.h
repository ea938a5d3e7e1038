// Host paths in a show's script: a command-line argument or a word of an option file
// that names an existing file is that file, whatever characters its name holds
// (spaces, lower case, folders, an absolute path, what a shell glob gave).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vx {

class DosFiles;

// The DOS name that reaches exactly the file the word names (relative words count from
// the current directory), or nullopt when the word names no existing file. A folder is
// no file, and neither is a file in the root folder ("/c"): a word starting with "/"
// names a file only below a folder of its own, so the option groups of older scripts
// keep their meaning.
std::optional<std::string> namedFile(DosFiles& files, std::string_view word);

}  // namespace vx

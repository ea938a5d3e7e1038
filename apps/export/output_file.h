// Where --export reads and writes. OUT is written whole or not at all, by the rules of
// the editor's own saves: the bytes go to a temporary beside it, renamed over it only
// when every byte is on the disk; a link is written through, the file keeps its owner
// and mode, and only a plain file is ever replaced. "-" is standard output.
#pragma once
#include <string>
#include <string_view>

namespace vx {

constexpr std::string_view kStandardOutput = "-";

// What the path names when that is not a plain file ("a directory", "a named pipe",
// ...), links followed; empty for a plain file or nothing at all.
std::string nonPlainKind(const std::string& path);

// Empty when written; else why not, as a short text.
std::string writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace vx

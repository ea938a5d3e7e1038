// The viewer's script: file names and option groups, processed strictly left to right,
// from the command line and from option files (one script text a line) that may name
// further option files.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct Viewer;

constexpr std::size_t kScriptTextMax = 255;  // the command line's text, and an option file line

// The command line: each parameter that names an existing file is shown whole; the
// others, joined as one script text between those files, keep the grammar.
void processCommandLine(Viewer& v, const std::vector<std::string>& parameters);

// Processes one script text one nesting level deeper than its caller. A word (between
// spaces) that names an existing file, where an item starts, is shown whole.
void processScript(Viewer& v, std::string_view text);

// The option file whose name starts at start (the character after "@" or "/f"): each
// of its lines, padded with spaces to 255 characters, is processed as a script text.
// Returns where the name ends.
std::size_t readOptionFile(Viewer& v, std::string_view text, std::size_t start);

// The digits from position on as a number 0-255; no digits, or a value above 255, give
// 0. The position is left on the first character after the digits.
int readNumber(std::string_view text, std::size_t& position);

// The usage text, a line each, written when the command line held no item.
extern const std::array<std::string_view, 20> kUsageLines;

}  // namespace vx

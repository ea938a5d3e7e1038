// Pure string work on DOS names: case folding, splitting into components and the
// wildcard match of listings. Nothing here touches the disk.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vx::dosname {

// Only ASCII letters fold: other bytes are kept as they are, so a host name in UTF-8
// survives the trip through a listing and back byte for byte.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
bool equalFolded(std::string_view a, std::string_view b);

inline bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The components between separators, empty ones dropped ("A\\B/C\" gives A, B, C).
std::vector<std::string> components(std::string_view path);

// True when the upper-case pattern matches the upper-case name the DOS way: a pattern
// with a dot matches name and extension (split at the last dot) separately, so "*.*"
// also takes names without a dot and "README." only those; a pattern without a dot
// matches the whole name. '*' takes any run of characters, '?' one character or
// nothing once the name part is used up (so "PIC?.BIN" takes PIC.BIN, as in DOS).
bool wildcardMatch(std::string_view pattern, std::string_view name);
// True for patterns that take every name ("*.*", "*"); these also list "..".
bool matchesEverything(std::string_view pattern);

}  // namespace vx::dosname

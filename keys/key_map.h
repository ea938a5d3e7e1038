// The KeyMap the key reader passes every burst of keys through: an entry turns a
// sequence of up to four key bytes into one or two. The built-in entries map each key
// the editor uses to itself, so with them the map changes nothing.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct KeyMapEntry {
  std::string input;   // 1-4 bytes; an extended key is 0 and its scan code
  std::string output;  // 1-2 bytes
};

using KeyMap = std::vector<KeyMapEntry>;

// The 70 built-in entries, in the order the key reader tries them.
KeyMap builtInKeyMap();

enum class KeyMapMatch {
  None,    // the burst stays as it is
  Prefix,  // the burst begins an entry's input: more keys decide
  Whole,   // the burst is an entry's input: it becomes that entry's output
};

// Looks the burst up, entries in order; an entry whose input is shorter than the burst
// is passed over. On a whole match output is the entry's output.
KeyMapMatch lookUpBurst(const KeyMap& map, std::string_view burst, std::string& output);

}  // namespace vx

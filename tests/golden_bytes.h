// Writing the expected bytes of ANSI output by hand.
#pragma once
#include <string>
#include <string_view>

namespace vx::test {

// Golden bytes are easier to read with ^ standing for ESC.
inline std::string E(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '^') c = '\x1b';
  }
  return out;
}

inline std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace vx::test

// What the test rigs read back from a page or the screen, and the beeps of a trace.
#pragma once
#include <string>

#include "core/cell.h"

namespace vx::test {

// Characters of a row of a page or of display memory.
inline std::string textOf(const Page& page, int row, int column = 1, int length = kColumns) {
  std::string s;
  for (int x = column; x < column + length; ++x) s += static_cast<char>(cellCharacter(cellAt(page, x, row)));
  return s;
}

// The 440 Hz beeps in a headless trace.
inline int beepsIn(const std::string& trace) {
  int n = 0;
  for (std::size_t at = trace.find("tone 440 50\n"); at != std::string::npos; at = trace.find("tone 440 50\n", at + 1)) ++n;
  return n;
}

}  // namespace vx::test

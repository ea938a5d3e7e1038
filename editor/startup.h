// Everything between starting the editor and entering the edit loop.
#pragma once
#include <cstdint>
#include <string>

namespace vx {

struct Editor;
struct MemoryBudget;

// What start-up found and the exit puts back.
struct StartupState {
  int startupVideoMode = 3;
  std::uint32_t freeMemory = 0;
  bool restartPoint = false;    // the edit loop has been entered
  std::string farewell;         // what the user should still read once the screen is gone
};

// The work the editor starts with: the built-in colours, blank pages and an empty
// recording as the budget allows, the ruler and the first marked block.
void setUpWork(Editor& e, const MemoryBudget& budget);

// Runs the start-up steps in order. False when the program must end at once (too
// little memory); the reason is then on the screen.
bool startEditor(Editor& e);

// The whole editor: start-up, the edit loop, the closing sequence. Returns the exit code.
int runEditor(Editor& e);

}  // namespace vx

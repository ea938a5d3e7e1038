// The viewer's whole run: the start (mouse, memory, video mode, banner, budget), the
// script of the command line, and the usage text when the script named nothing.
#pragma once
#include <cstdint>

namespace vx {

struct Viewer;

// Pages and animation records the free memory allows the viewer.
struct ViewerBudget {
  int pageCount = 0;
  int capacity = 0;
};
ViewerBudget viewerBudget(std::uint32_t freeBytes);

// Runs the viewer on its platform's command-line parameters; the exit code is always 0.
int runViewer(Viewer& v);

}  // namespace vx

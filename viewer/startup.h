// The viewer's whole run: the start (mouse, memory, video mode, banner, budget), the
// script of the command line, and the usage text when the script named nothing.
#pragma once
namespace vx {

struct Viewer;

// Runs the viewer on its platform's command-line parameters; the exit code is always 0.
int runViewer(Viewer& v);

}  // namespace vx

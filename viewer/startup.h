// The viewer's whole run: the start (mouse, memory, video mode, banner, budget), the
// script of the command line, and the usage text when the script named nothing.
#pragma once
namespace vx {

struct Viewer;

// Runs the viewer on its platform's command-line parameters. The exit code is 1 when a
// file could not be shown, an option was refused or memory was too short, else 0.
int runViewer(Viewer& v);

}  // namespace vx

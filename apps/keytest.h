// The key test: a diagnostic screen for terminals that misbehave. It shows the code
// page 437 glyphs and the colours, and names every key and mouse report it receives.
#pragma once
#include "core/platform.h"

namespace vx {

// Runs until Esc is pressed twice in a row; returns the exit code.
int runKeyTest(Platform& p);

}  // namespace vx

// Runs a program body on the platform its options ask for: the real terminal, or the
// headless machine with a key script and dumps. Everything both mains share about
// starting up and ending lives here.
#pragma once
#include <functional>
#include <string>

#include "apps/common/options.h"
#include "core/platform.h"

namespace vx {

struct SessionSettings {
  ProgramSwitches switches;
  bool alternateScreen = true;  // the editor's; the viewer draws on the normal screen
};

// What a program leaves for the normal screen: on a terminal it is printed once the
// terminal is back as it was (the editor's farewell), so the user sees it.
struct SessionOutput {
  std::string afterText;
};

using ProgramBody = std::function<int(Platform&, const ProgramOptions&, SessionOutput&)>;

// Parses argv, builds the platform, runs body and returns the exit code: 2 for a bad
// command line, an unreadable key script or no terminal; the body's code otherwise.
int runSession(int argc, char** argv, const SessionSettings& settings, const ProgramBody& body);

}  // namespace vx

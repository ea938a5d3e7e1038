// Runs a program body on the platform its options ask for: the real terminal, or the
// headless machine with a key script and dumps. Everything both mains share about
// starting up and ending lives here.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>

#include "apps/common/options.h"
#include "core/platform.h"

namespace vx {

struct SessionSettings {
  ProgramSwitches switches;
  bool alternateScreen = true;  // the editor's; the viewer draws on the normal screen
  // The standard output may go to a file or pipe (the viewer's banner and usage text);
  // the program then draws on the controlling terminal.
  bool redirectableOutput = false;
  // Runs --export without any screen (the editor's).
  std::function<int(const ProgramOptions&)> exporter;
};

// What a program leaves for the normal screen: on a terminal it is printed once the
// terminal is back as it was (the editor's farewell), so the user sees it.
struct SessionOutput {
  std::string afterText;
  // The standard output when it is not the terminal the program draws on (redirected
  // to a file or pipe); null when it is that terminal, or the headless screen.
  std::ostream* standardOutput = nullptr;
};

using ProgramBody = std::function<int(Platform&, const ProgramOptions&, SessionOutput&)>;

// Parses argv, builds the platform, runs body and returns the exit code: 2 for a bad
// command line, an unreadable key script or no terminal; the body's code otherwise.
int runSession(int argc, char** argv, const SessionSettings& settings, const ProgramBody& body);

}  // namespace vx

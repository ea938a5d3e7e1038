// The shell command: runs the command interpreter as a child and waits for it. Both
// backends share this, so the choice of interpreter and the spawn are the same on a
// terminal and in a headless run.
#pragma once
#include <string>
#include <string_view>

#include "core/platform.h"

namespace vx {

enum class ShellInput {
  Inherit,     // the child has our terminal; interrupt keys reach it, not us
  NullDevice,  // standard input from /dev/null (a run with nobody at the keyboard)
};

// COMSPEC when set, else SHELL, else /bin/sh.
std::string commandInterpreter(std::string_view comspec, std::string_view shell);

// Runs program (searched on PATH when it has no '/') with no arguments and waits.
// error: 0, 2 when it cannot be found, 8 when there is no memory to start it, 5 when it
// may not be run, 11 when it is no program. exitCode: its exit code, or 128 + the signal
// that killed it.
ShellResult runInterpreter(const std::string& program, ShellInput input);

// runInterpreter on the interpreter the environment names.
ShellResult runCommandInterpreter(ShellInput input);

}  // namespace vx

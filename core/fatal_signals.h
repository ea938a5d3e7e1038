// The signals whose default action ends the program: the ones after which the terminal
// must be put back and a half-made file removed.
#pragma once
#include <csignal>

namespace vx {

// False for signals that cannot be caught, that have a handler of their own in the
// terminal code (resize, suspend, continue), or whose default does not end the program.
inline bool signalEndsProgram(int sig) {
  switch (sig) {
    case SIGKILL: case SIGSTOP:
    case SIGCHLD: case SIGCONT: case SIGURG: case SIGWINCH:
    case SIGTSTP: case SIGTTIN: case SIGTTOU:
      return false;
    default:
      return true;
  }
}

}  // namespace vx

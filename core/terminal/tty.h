// The controlling terminal: raw mode in and out, and putting it back on every way out
// (normal exit, exceptions, fatal signals, suspend). The restore path only uses
// async-signal-safe calls, since it also runs inside signal handlers.
#pragma once
#include <termios.h>

#include <string>

namespace vx {

struct TtyModes {
  bool alternateScreen = true;  // the editor draws on the alternate screen; the viewer does not
};

// Raw mode plus the terminal modes we ask for (mouse reporting, the kitty keyboard
// protocol, no autowrap). Only one terminal is held per process: signal handlers need
// to find it.
class Tty {
 public:
  Tty(int inFd, int outFd, TtyModes modes);
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  bool enter();    // false when the terminal cannot be put into raw mode
  void leave();    // back to how we found it (idempotent)
  void resume();   // after SIGCONT: raw mode and our modes again
  bool entered() const { return entered_; }

  // Set from signal handlers, taken by the input loop.
  static bool takeResized();
  static bool takeResumed();
  // Readable whenever a resize or a resume was signalled, so an input wait that began
  // just after the signal still wakes for it; drainWake empties it again.
  int wakeFd() const { return wake_[0]; }
  void drainWake() const;

  // Terminal size in cells (80 x 25 assumed when unknown).
  void size(int& columns, int& rows) const;

  int inFd() const { return in_; }
  int outFd() const { return out_; }

  // Writes all bytes, retrying on interruption.
  void writeAll(const std::string& bytes) const;

 private:
  int in_, out_;
  TtyModes modes_;
  bool entered_ = false;
  termios raw_{};
  int wake_[2] = {-1, -1};
};

}  // namespace vx

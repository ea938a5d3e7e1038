#include "core/terminal/tty.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/fatal_signals.h"

namespace vx {
namespace {

// Enter: save the cursor, maybe switch to the alternate screen, mouse reports with
// motion in SGR form, kitty keyboard disambiguation pushed, autowrap off.
constexpr char kEnterAlt[] = "\x1b[?1049h\x1b[?1000h\x1b[?1003h\x1b[?1006h\x1b[>1u\x1b[?7l";
constexpr char kEnterPlain[] = "\x1b[?1000h\x1b[?1003h\x1b[?1006h\x1b[>1u\x1b[?7l";
// Leave: everything undone in reverse, the cursor visible in the terminal's own shape.
constexpr char kLeaveAlt[] =
    "\x1b[0m\x1b[?7h\x1b[<u\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[0 q\x1b[?25h\x1b[?1049l";
constexpr char kLeavePlain[] = "\x1b[0m\x1b[?7h\x1b[<u\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[0 q\x1b[?25h\r\n";

// What a signal handler needs to put the terminal back. Written before the handlers are
// installed and read only by them: this is the one process-wide state we keep.
struct RestoreState {
  int outFd = -1;
  int inFd = -1;
  termios saved{};
  const char* leave = nullptr;
  std::size_t leaveLength = 0;
  volatile sig_atomic_t active = 0;
  int wakeFd = -1;  // the write end of the terminal's wake pipe
};
RestoreState gRestore;
std::atomic<bool> gResized{false};
std::atomic<bool> gResumed{false};

void restoreFromSignal() {
  if (!gRestore.active) return;
  ssize_t ignored = ::write(gRestore.outFd, gRestore.leave, gRestore.leaveLength);
  (void)ignored;
  ::tcsetattr(gRestore.inFd, TCSAFLUSH, &gRestore.saved);
}

void onFatal(int sig) {
  restoreFromSignal();
  gRestore.active = 0;
  std::signal(sig, SIG_DFL);
  ::raise(sig);
}

void wakeInputWait() {
  if (gRestore.wakeFd < 0) return;
  const int savedErrno = errno;
  const char byte = 1;
  ssize_t ignored = ::write(gRestore.wakeFd, &byte, 1);  // a full pipe wakes all the same
  (void)ignored;
  errno = savedErrno;
}

void onWinch(int) {
  gResized = true;
  wakeInputWait();
}

void setAction(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

// Suspend: the terminal goes back as it was, then the stop itself. The stop may never
// happen (the signal is discarded in a process group without job control, or one that
// lost its shell): whether we were continued or never stopped, the terminal is taken
// back and everything redrawn.
void onStop(int) {
  const int savedErrno = errno;
  restoreFromSignal();
  setAction(SIGTSTP, SIG_DFL, 0);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);  // stops here until SIGCONT, or returns at once when discarded
  sigprocmask(SIG_BLOCK, &tstp, nullptr);
  setAction(SIGTSTP, onStop, 0);
  gResumed = true;
  wakeInputWait();
  errno = savedErrno;
}

void onCont(int) {
  gResumed = true;
  wakeInputWait();
}

// Every signal that would end the program puts the terminal back first, so a stray
// kill never leaves the user's terminal raw and on the alternate screen. One that was
// ignored when we started stays ignored: it cannot end the program.
void installHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!signalEndsProgram(sig)) continue;
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    setAction(sig, onFatal, 0);
  }
  setAction(SIGWINCH, onWinch, SA_RESTART);
  setAction(SIGTSTP, onStop, 0);
  setAction(SIGCONT, onCont, 0);
}

void removeHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!signalEndsProgram(sig)) continue;
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == onFatal) setAction(sig, SIG_DFL, 0);
  }
  setAction(SIGWINCH, SIG_DFL, 0);
  setAction(SIGTSTP, SIG_DFL, 0);
  setAction(SIGCONT, SIG_DFL, 0);
}

}  // namespace

Tty::Tty(int inFd, int outFd, TtyModes modes) : in_(inFd), out_(outFd), modes_(modes) {
  if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
}

Tty::~Tty() {
  leave();
  if (gRestore.wakeFd == wake_[1]) gRestore.wakeFd = -1;
  for (int fd : wake_)
    if (fd >= 0) ::close(fd);
}

void Tty::drainWake() const {
  char buffer[64];
  while (wake_[0] >= 0 && ::read(wake_[0], buffer, sizeof buffer) > 0) {
  }
}

bool Tty::enter() {
  if (entered_) return true;
  termios saved{};
  if (::tcgetattr(in_, &saved) != 0) return false;
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;

  gRestore.inFd = in_;
  gRestore.outFd = out_;
  gRestore.saved = saved;
  gRestore.leave = modes_.alternateScreen ? kLeaveAlt : kLeavePlain;
  gRestore.leaveLength = std::strlen(gRestore.leave);
  gRestore.wakeFd = wake_[1];
  gRestore.active = 1;
  installHandlers();
  raw_ = raw;
  if (::tcsetattr(in_, TCSAFLUSH, &raw) != 0) {
    gRestore.active = 0;
    removeHandlers();
    return false;
  }
  writeAll(modes_.alternateScreen ? kEnterAlt : kEnterPlain);
  entered_ = true;
  return true;
}

void Tty::leave() {
  if (!entered_) return;
  entered_ = false;
  writeAll(gRestore.leave);
  ::tcsetattr(in_, TCSAFLUSH, &gRestore.saved);
  gRestore.active = 0;
  removeHandlers();
}

void Tty::resume() {
  if (!entered_) return;
  ::tcsetattr(in_, TCSAFLUSH, &raw_);
  writeAll(modes_.alternateScreen ? kEnterAlt : kEnterPlain);
}

bool Tty::takeResized() { return gResized.exchange(false); }
bool Tty::takeResumed() { return gResumed.exchange(false); }

void Tty::size(int& columns, int& rows) const {
  winsize ws{};
  if (::ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    columns = ws.ws_col;
    rows = ws.ws_row;
  } else {
    columns = 80;
    rows = 25;
  }
}

void Tty::writeAll(const std::string& bytes) const {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(out_, p, left);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace vx

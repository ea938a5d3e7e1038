#include "core/dos/temporary_names.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <cerrno>
#include <unistd.h>

#include "core/fatal_signals.h"

namespace vx::temporaries {
namespace {

// A handful of saves may be open at once; each slot holds one name. Only the signal
// handler reads these while signals are free; everything else changes them with every
// signal held.
constexpr int kSlots = 8;
struct Slot {
  char path[PATH_MAX];
  volatile sig_atomic_t used;
};
Slot gSlots[kSlots];
int gKnown = 0;
struct sigaction gPrevious[NSIG];
bool gReplaced[NSIG];

void onFatalSignal(int sig) {
  for (const Slot& slot : gSlots)
    if (slot.used) ::unlink(slot.path);
  // The handler that was there before (the terminal's restore) or the default runs as
  // soon as this one returns.
  ::sigaction(sig, &gPrevious[sig], nullptr);
  ::raise(sig);
}

void installHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    gReplaced[sig] = false;
    if (!signalEndsProgram(sig) || ::sigaction(sig, nullptr, &gPrevious[sig]) != 0) continue;
    if (gPrevious[sig].sa_handler == SIG_IGN) continue;  // it cannot end the program
    struct sigaction sa {};
    sigfillset(&sa.sa_mask);
    sa.sa_handler = onFatalSignal;
    gReplaced[sig] = ::sigaction(sig, &sa, nullptr) == 0;
  }
}

void removeHandlers() {
  for (int sig = 1; sig < NSIG; ++sig)
    if (gReplaced[sig]) ::sigaction(sig, &gPrevious[sig], nullptr);
}

// Every signal held for the lifetime of the object; errno comes through unchanged.
struct SignalsHeld {
  sigset_t before{};
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
  }
  ~SignalsHeld() {
    const int savedErrno = errno;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = savedErrno;
  }
};

}  // namespace

bool makeKnown(const std::string& path, const std::function<bool()>& make) {
  const SignalsHeld held;
  if (!make()) return false;
  if (path.size() >= PATH_MAX) return true;  // the create took it, but no slot can
  for (Slot& slot : gSlots) {
    if (slot.used) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used = 1;
    if (gKnown++ == 0) installHandlers();
    break;
  }
  return true;
}

void forget(const std::string& path) {
  const SignalsHeld held;
  for (Slot& slot : gSlots) {
    if (!slot.used || path != slot.path) continue;
    slot.used = 0;
    if (--gKnown == 0) removeHandlers();
    return;
  }
}

}  // namespace vx::temporaries

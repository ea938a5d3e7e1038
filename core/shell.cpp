#include "core/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace vx {
namespace {

struct SpawnError {
  int err;
  int dos;
};

// Why a program could not be started, in the codes a DOS program loader reports.
constexpr SpawnError kSpawnErrors[] = {
    {ENOENT, 2}, {ENOTDIR, 2}, {ELOOP, 2},   {ENAMETOOLONG, 2}, {ENOMEM, 8},
    {EAGAIN, 8}, {E2BIG, 8},   {EACCES, 5},  {EPERM, 5},        {ETXTBSY, 5},
    {EISDIR, 5}, {ENOEXEC, 11},
};

int dosSpawnError(int err) {
  for (const auto& e : kSpawnErrors)
    if (e.err == err) return e.dos;
  return 5;  // the loader has no finer code for the rest: the program may not be run
}

// Like system(): while an interactive child owns the terminal, Ctrl-C and Ctrl-\ are
// meant for it; without this they would also kill us underneath it.
class InterruptsIgnored {
 public:
  explicit InterruptsIgnored(bool active) : active_(active) {
    if (!active_) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
  }
  ~InterruptsIgnored() {
    if (!active_) return;
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
  }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  bool active_;
  struct sigaction oldInt_ {}, oldQuit_ {};
};

class SpawnSetup {
 public:
  explicit SpawnSetup(ShellInput input) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
    if (input == ShellInput::NullDevice) posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    // The child starts with default interrupt and file-size handling and nothing
    // blocked, whatever we do with signals ourselves (ignored dispositions survive exec).
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGXFSZ);  // we ignore it so that saves fail cleanly; the child need not
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attr_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

}  // namespace

std::string commandInterpreter(std::string_view comspec, std::string_view shell) {
  if (!comspec.empty()) return std::string(comspec);
  if (!shell.empty()) return std::string(shell);
  return "/bin/sh";
}

ShellResult runInterpreter(const std::string& program, ShellInput input) {
  if (program.empty()) return ShellResult{2, 0};
  const InterruptsIgnored guard(input == ShellInput::Inherit);
  const SpawnSetup setup(input);
  std::string argv0 = program;
  char* argv[] = {argv0.data(), nullptr};
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, program.c_str(), setup.actions(), setup.attr(), argv, environ);
  if (err != 0) return ShellResult{dosSpawnError(err), 0};
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return ShellResult{};
  if (WIFEXITED(status)) return ShellResult{0, WEXITSTATUS(status)};
  if (WIFSIGNALED(status)) return ShellResult{0, 128 + WTERMSIG(status)};
  return ShellResult{};
}

ShellResult runCommandInterpreter(ShellInput input) {
  const char* comspec = std::getenv("COMSPEC");
  const char* shell = std::getenv("SHELL");
  return runInterpreter(commandInterpreter(comspec ? comspec : "", shell ? shell : ""), input);
}

}  // namespace vx

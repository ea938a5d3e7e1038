// Writes to files beyond a number of bytes fail while a FileSizeLimit lives, as on a
// full disk: a root user passes every permission check, but not this one. (Lowering the
// limit in a child process is what makes it stick there.)
#pragma once
#include <sys/resource.h>

#include <csignal>

namespace vx {

struct FileSizeLimit {
  rlimit old{};
  bool active = false;
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = bytes;
    active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

}  // namespace vx

/*
 * Delivers finished bytes to standard output or through a DosFiles save handle, and reports every
 * outcome as text, where an empty string means success.
 */
#include "apps/export/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/dos_files.h"
#include "display/dos_errors.h"

namespace vx {
namespace {

std::string writeStandardOutput(std::string_view bytes) {
  // One write may take fewer bytes than offered, so done advances by what was accepted, and a call
  // interrupted by a signal is simply repeated.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? std::strerror(errno) : "nothing written";
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace

std::string nonPlainKind(const std::string& path) {
  struct stat st {};
  // A path that stat cannot examine gets the same empty answer as a plain file.
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISFIFO(st.st_mode)) return "a named pipe";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "not a plain file";
}

std::string writeWholeFile(const std::string& path, std::string_view bytes) {
  if (path == kStandardOutput) return writeStandardOutput(bytes);
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::absolute(path, ec);
  if (ec) return ec.message();
  DosFiles files;
  const int handle = files.createHostSave(target.string());
  if (handle < 0) return errorText(files.result());
  if (files.write(handle, bytes.data(), bytes.size()) != bytes.size()) {
    // Read before discard, so that the text describes the failed write whatever discard leaves as
    // its result.
    const int code = files.result();
    files.discard(handle);
    return errorText(code);
  }
  if (!files.commit(handle)) return errorText(files.result());
  return {};
}

}  // namespace vx

// DOS names to host paths and back, and the current directory.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "core/dos/names.h"
#include "core/dos_files.h"

namespace vx {
namespace {

// Host paths split on '/' only: a backslash is an ordinary character in a host name.
std::vector<std::string> hostComponents(const std::string& path) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (i > start) out.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

std::string joinHost(const std::vector<std::string>& parts) {
  if (parts.empty()) return "/";
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out;
}

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

// The name a component has on disk, or nullopt with the DOS code in `code`.
// An exact match wins; otherwise the case-insensitive matches are searched and the
// first in byte order is taken, so the choice does not depend on directory order.
// A last component that is not there keeps the form the program gave it.
std::optional<std::string> diskName(const std::string& dir, const std::string& comp, bool last, int& code) {
  struct stat st {};
  std::string exact = (dir == "/" ? dir : dir + "/") + comp;
  if (lstat(exact.c_str(), &st) == 0) return comp;
  int err = errno;
  if (err != ENOENT) {
    // A file where a directory should be, or a name the host refuses outright.
    code = err == ENOTDIR ? dos::PathNotFound : dosResultFromErrno(err);
    return std::nullopt;
  }
  std::unique_ptr<DIR, DirCloser> d(opendir(dir.c_str()));
  if (!d) {
    // An unreadable directory can still be entered by exact names; let the operation
    // on a new last name report what the host says.
    // A process out of descriptors is told so: the path itself may be fine.
    const int err = errno;
    if (last && err == EACCES) return comp;
    code = err == EMFILE || err == ENFILE ? dosResultFromErrno(err) : dos::PathNotFound;
    return std::nullopt;
  }
  std::optional<std::string> best;
  while (dirent* e = readdir(d.get())) {
    std::string_view n = e->d_name;
    if (dosname::equalFolded(n, comp) && (!best || n < *best)) best = std::string(n);
  }
  if (best) return best;
  if (last) return comp;
  code = dos::PathNotFound;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> DosFiles::resolve(std::string_view name) {
  // Callers may hand over a whole NUL-padded name buffer: the name ends at the padding.
  // A NUL with more name behind it would cut the name short on the host, so it is refused.
  while (!name.empty() && name.back() == '\0') name.remove_suffix(1);
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    fail(dos::PathNotFound);
    return std::nullopt;
  }
  if (name.size() >= 2 && name[1] == ':') {
    char drive = dosname::upper(name.substr(0, 1))[0];
    if (drive < 'A' || drive > 'Z') {
      fail(dos::PathNotFound);
      return std::nullopt;
    }
    if (drive != currentDrive()) {
      fail(dos::DriveNotReady);
      return std::nullopt;
    }
    name.remove_prefix(2);
  }
  const auto comps = dosname::components(name);
  std::vector<std::string> parts = hostComponents(cwd_);
  std::size_t first = 0;
  if (!name.empty() && dosname::isSeparator(name[0])) {
    // A path that leads through the current directory (as the names the program builds
    // from it do) stays in it: the folders it shares with the current directory are
    // the current directory's own, even where a folder differing only in case sits
    // beside one of them. It also saves searching each of those folders again.
    while (first < parts.size() && first < comps.size() && dosname::equalFolded(comps[first], parts[first])) ++first;
    parts.resize(first);
  }
  for (std::size_t i = first; i < comps.size(); ++i) {
    const auto& c = comps[i];
    if (c == ".") continue;
    if (c == "..") {
      if (!parts.empty()) parts.pop_back();  // the root's parent is the root, as in DOS
      continue;
    }
    int code = dos::PathNotFound;
    auto found = diskName(joinHost(parts), c, i + 1 == comps.size(), code);
    if (!found) {
      fail(code);
      return std::nullopt;
    }
    parts.push_back(*found);
  }
  result_ = dos::Ok;
  return joinHost(parts);
}

std::string DosFiles::hostPath(std::string_view dosName) { return resolve(dosName).value_or(std::string()); }

std::string DosFiles::dosPath(const std::string& hostPath) {
  auto parts = hostComponents(hostPath);
  std::string out = "C:";
  if (parts.empty()) return out + "\\";
  for (const auto& p : parts) {
    out += '\\';
    out += dosname::upper(p);
  }
  return out;
}

std::string DosFiles::currentDirectory() {
  result_ = dos::Ok;
  return dosPath(cwd_);
}

bool DosFiles::changeDirectory(std::string_view dosName) {
  auto path = resolve(dosName);
  if (!path) return false;
  struct stat st {};
  if (stat(path->c_str(), &st) != 0) {
    int err = errno;
    return failErrno(err == ENOENT ? ENOTDIR : err);  // a missing directory is a missing path
  }
  if (!S_ISDIR(st.st_mode)) return fail(dos::PathNotFound);
  if (access(path->c_str(), X_OK) != 0) return failErrno(errno);
  cwd_ = *path;
  result_ = dos::Ok;
  return true;
}

}  // namespace vx

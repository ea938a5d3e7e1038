// Directory listings by pattern (find first / find next).
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/dos/names.h"
#include "core/dos_files.h"

namespace vx {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

// Splits "C:\ART\*.ANS" into the directory part ("C:\ART\", may be empty or just a
// drive) and the pattern. An empty pattern lists everything.
std::pair<std::string, std::string> splitPattern(std::string_view pattern) {
  std::size_t cut = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (dosname::isSeparator(pattern[i]) || (i == 1 && pattern[i] == ':')) cut = i + 1;
  std::string name = dosname::upper(pattern.substr(cut));
  return {std::string(pattern.substr(0, cut)), name.empty() ? std::string("*.*") : name};
}

// A file is read-only when nobody may write it, or when we may not: root can write
// anything, and a file with no write bit at all should still show as protected.
bool readOnly(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

}  // namespace

bool DosFiles::findFirst(std::string_view pattern, std::uint8_t attributes, FindState& state, DirEntry& entry) {
  state = FindState{};
  while (!pattern.empty() && pattern.back() == '\0') pattern.remove_suffix(1);
  auto [dirPart, mask] = splitPattern(pattern);
  if (mask.find('\0') != std::string::npos) return fail(dos::PathNotFound);
  bool driveOnly = dirPart.size() == 2 && dirPart[1] == ':';
  auto dir = resolve(dirPart.empty() ? std::string(".") : driveOnly ? dirPart + "." : dirPart);
  if (!dir) return false;
  std::unique_ptr<DIR, DirCloser> d(opendir(dir->c_str()));
  if (!d) {
    int err = errno;
    return failErrno(err == ENOENT ? ENOTDIR : err);  // no directory: path not found
  }

  const bool wantDirs = attributes & fileattr::Directory;
  const bool wantHidden = attributes & fileattr::Hidden;
  const std::string prefix = *dir == "/" ? *dir : *dir + "/";
  bool parentListed = false;
  std::vector<std::pair<std::string, DirEntry>> found;  // host name kept to order ties
  while (dirent* e = readdir(d.get())) {
    std::string host = e->d_name;
    if (host == ".") continue;
    if (host == "..") {
      parentListed = wantDirs && *dir != "/" && dosname::matchesEverything(mask);
      continue;
    }
    bool hidden = host[0] == '.';
    if (hidden && !wantHidden) continue;
    DirEntry de;
    de.name = dosname::upper(host);
    if (!dosname::wildcardMatch(mask, de.name)) continue;
    struct stat st {};
    std::string path = prefix + host;
    if (stat(path.c_str(), &st) != 0) continue;  // a dangling link cannot be opened anyway
    if (S_ISDIR(st.st_mode)) {
      if (!wantDirs) continue;
      de.attribute |= fileattr::Directory;
    } else if (S_ISREG(st.st_mode)) {
      de.size = static_cast<std::uint64_t>(st.st_size);
    } else {
      continue;  // devices, pipes and sockets are no picture files
    }
    if (hidden) de.attribute |= fileattr::Hidden;
    if (readOnly(path, st)) de.attribute |= fileattr::ReadOnly;
    found.emplace_back(std::move(host), std::move(de));
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.second.name != b.second.name ? a.second.name < b.second.name : a.first < b.first;
  });
  // ".." leads the list whatever sorts before a dot, as DOS lists it.
  if (parentListed) state.entries.push_back(DirEntry{"..", fileattr::Directory, 0});
  for (auto& f : found) state.entries.push_back(std::move(f.second));
  if (state.entries.empty()) return fail(dos::FileNotFound);
  return findNext(state, entry);
}

bool DosFiles::findNext(FindState& state, DirEntry& entry) {
  if (state.next >= state.entries.size()) return fail(dos::NoMoreFiles);
  entry = state.entries[state.next++];
  result_ = dos::Ok;
  return true;
}

}  // namespace vx

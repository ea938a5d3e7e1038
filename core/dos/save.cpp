// Saves that never destroy the file they replace: the new contents go to a temporary
// file beside the target and are renamed over it only once all of it is on disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/dos/temporary_names.h"
#include "core/dos_files.h"

namespace vx {
namespace {

std::string parentOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// Saving through a symbolic link updates the file it points at, not the link.
std::string followLink(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;  // a dangling link is replaced like a missing file
  std::string out = real;
  std::free(real);
  return out;
}

// The rename is only durable once the directory is; a failure here cannot undo the
// save any more, so it is not reported.
void syncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

// An unnamed file is given its name through its descriptor's entry here.
constexpr const char* kOwnDescriptors = "/proc/self/fd/";
constexpr int kNameAttempts = 100;

bool canLinkUnnamed() { return access(kOwnDescriptors, X_OK) == 0; }

// Puts something under the next free hidden name beside the target: `place` returns
// false with errno set, EEXIST meaning the name is taken and the next one is tried. The
// dot keeps the temporary out of listings; the process id and the counter keep
// concurrent saves apart.
template <class Place>
bool placeTemporary(const std::string& target, unsigned& counter, std::string& temp, Place place) {
  const std::string dir = parentOf(target);
  const std::string prefix = dir == "/" ? dir : dir + "/";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temp = prefix + ".vexilon-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
    if (temporaries::makeKnown(temp, [&] { return place(temp); })) return true;
    if (errno != EEXIST) break;
  }
  temp.clear();
  return false;
}

}  // namespace

void DosFiles::removeTemporary(const OpenFile& f) {
  if (f.tempPath.empty()) return;
  unlink(f.tempPath.c_str());
  temporaries::forget(f.tempPath);
}

int DosFiles::createForSave(std::string_view dosName) {
  auto resolved = resolve(dosName);
  if (!resolved) return -1;
  return createHostSave(*resolved);
}

int DosFiles::createHostSave(const std::string& hostPath) {
  std::string target = followLink(hostPath);
  struct stat old {};
  bool replacing = stat(target.c_str(), &old) == 0;
  if (!replacing && errno != ENOENT) return failErrno(errno), -1;
  if (replacing) {
    // Only plain files are replaced: a rename would put a file in place of a
    // directory's name or a device node.
    if (!S_ISREG(old.st_mode)) return fail(dos::AccessDenied), -1;
    // A write-protected file stays protected even though its directory would let a
    // rename replace it.
    if (access(target.c_str(), W_OK) != 0) return failErrno(errno), -1;
  }

  // The temporary is written without a name where the file system allows it, so a save
  // killed half-way (a signal, a power cut) leaves nothing in the person's directory. It
  // is only linked under a name just before the rename. Elsewhere a named temporary is
  // the fallback, and failing that too reports why.
  std::string temp;
  int fd = canLinkUnnamed() ? ::open(parentOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666) : -1;
  if (fd < 0 && !placeTemporary(target, saveCounter_, temp, [&fd](const std::string& name) {
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
      }))
    return failErrno(errno), -1;

  if (replacing) {
    // Ownership first: changing it may clear the set-id bits the mode then restores.
    if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not allowed to give the file away: it stays ours, with the old mode below.
    }
    // A private file must not come back readable by others, so a failure here ends the save.
    if (fchmod(fd, old.st_mode & 07777) != 0) {
      int err = errno;
      ::close(fd);
      if (!temp.empty()) {
        unlink(temp.c_str());
        temporaries::forget(temp);
      }
      return failErrno(err), -1;
    }
  }
  OpenFile f;
  f.fd = fd;
  f.mode = OpenMode::ReadWrite;
  f.save = true;
  f.tempPath = std::move(temp);
  f.targetPath = std::move(target);
  return addHandle(std::move(f));
}

int DosFiles::nameTemporary(OpenFile& f) {
  if (!f.tempPath.empty()) return dos::Ok;
  const std::string self = kOwnDescriptors + std::to_string(f.fd);
  const bool named = placeTemporary(f.targetPath, saveCounter_, f.tempPath, [&](const std::string& temp) {
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
  });
  return named ? dos::Ok : dosResultFromErrno(errno);
}

bool DosFiles::finishSave(OpenFile& f) {
  int code = f.saveError;
  if (code == 0 && fsync(f.fd) != 0) code = dosResultFromErrno(errno);
  if (code == 0) code = nameTemporary(f);
  if (::close(f.fd) != 0 && code == 0) code = dosResultFromErrno(errno);
  if (code == 0 && rename(f.tempPath.c_str(), f.targetPath.c_str()) != 0) code = dosResultFromErrno(errno);
  if (code != 0) {
    removeTemporary(f);
    return fail(code);
  }
  temporaries::forget(f.tempPath);
  syncDirectory(parentOf(f.targetPath));
  result_ = dos::Ok;
  return true;
}

bool DosFiles::commit(int handle) {
  if (!file(handle)) return false;
  OpenFile f = std::move(files_.at(handle));
  files_.erase(handle);
  if (f.save) return finishSave(f);
  if (::close(f.fd) != 0) return failErrno(errno);
  result_ = dos::Ok;
  return true;
}

void DosFiles::discard(int handle) {
  OpenFile* f = file(handle);
  if (!f) return;
  ::close(f->fd);
  if (f->save) removeTemporary(*f);
  files_.erase(handle);
  result_ = dos::Ok;
}

}  // namespace vx

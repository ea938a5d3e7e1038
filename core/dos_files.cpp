// Handles: open, create, read, write, seek, close, erase, and text lines.
#include "core/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vx {
namespace {

constexpr char CtrlZ = 26;
constexpr std::size_t LineChunk = 4096;

}  // namespace

DosFiles::DosFiles() {
  std::string buf(256, '\0');
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) {
      cwd_.assign(1, '/');  // the working directory is gone; the root always exists
      return;
    }
    buf.resize(buf.size() * 2);
  }
  cwd_ = buf.c_str();
}

DosFiles::~DosFiles() {
  for (auto& [handle, f] : files_) {
    ::close(f.fd);
    // A save never finished is not committed on the way out: the old file stays.
    if (f.save) removeTemporary(f);
  }
}

DosFiles::OpenFile* DosFiles::file(int handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) {
    fail(dos::InvalidHandle);
    return nullptr;
  }
  return &it->second;
}

int DosFiles::addHandle(OpenFile f) {
  // Handles only count up, so a handle used after its close is refused instead of
  // reaching whichever file got the number next.
  int handle = nextHandle_++;
  files_.emplace(handle, std::move(f));
  result_ = dos::Ok;
  return handle;
}

int DosFiles::openHost(const std::string& path, int flags, OpenMode mode) {
  // A named pipe or a device given as a file name would block open() (or every read)
  // until something at its other end moves, with the terminal in raw mode and no way
  // out. O_NONBLOCK keeps the open from waiting, and the fstat looks at what was really
  // opened, so a name swapped for a pipe after any earlier check is refused too.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    // A pipe opened for writing with nobody reading it is "no such device".
    failErrno(errno == ENXIO ? EACCES : errno);
    return -1;
  }
  // DOS knows files and directories only: whatever else sits under a file name is
  // refused the way DOS refuses a directory. A plain file then blocks as usual.
  struct stat st {};
  int err = fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EACCES;
  const int status = err == 0 ? fcntl(fd, F_GETFL) : 0;
  if (err == 0 && (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)) err = errno;
  if (err != 0) {
    ::close(fd);
    failErrno(err);
    return -1;
  }
  OpenFile f;
  f.fd = fd;
  f.mode = mode;
  return addHandle(std::move(f));
}

int DosFiles::open(std::string_view dosName, OpenMode mode) {
  auto path = resolve(dosName);
  if (!path) return -1;
  int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
  return openHost(*path, flags, mode);
}

int DosFiles::openPlainFile(std::string_view dosName) {
  auto path = resolve(dosName);
  if (!path) return -1;
  const int fd = ::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    failErrno(errno);
    return -1;
  }
  struct stat st {};
  const bool plain = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // Reads from a plain file never wait anyway; the flag only kept the open from it.
  if (!plain || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    fail(dos::AccessDenied);
    return -1;
  }
  OpenFile f;
  f.fd = fd;
  f.mode = OpenMode::Read;
  return addHandle(std::move(f));
}

int DosFiles::create(std::string_view dosName) {
  auto path = resolve(dosName);
  if (!path) return -1;
  return openHost(*path, O_RDWR | O_CREAT | O_TRUNC, OpenMode::ReadWrite);
}

bool DosFiles::giveBackReadAhead(OpenFile& f) {
  std::size_t unread = f.readAhead.size() - f.readPos;
  f.readAhead.clear();
  f.readPos = 0;
  if (unread > 0 && lseek(f.fd, -static_cast<off_t>(unread), SEEK_CUR) < 0) return failErrno(errno);
  return true;
}

std::size_t DosFiles::read(int handle, void* buffer, std::size_t count) {
  OpenFile* f = file(handle);
  if (!f) return 0;
  if (f->mode == OpenMode::Write) return fail(dos::AccessDenied), 0;
  auto* out = static_cast<char*>(buffer);
  std::size_t done = std::min(count, f->readAhead.size() - f->readPos);
  if (done > 0) std::memcpy(out, f->readAhead.data() + f->readPos, done);
  f->readPos += done;
  while (done < count) {
    ssize_t n = ::read(f->fd, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failErrno(errno), done;
    if (n == 0) break;  // end of file: a short read is no error
    done += static_cast<std::size_t>(n);
  }
  result_ = dos::Ok;
  return done;
}

std::size_t DosFiles::write(int handle, const void* data, std::size_t count) {
  OpenFile* f = file(handle);
  if (!f) return 0;
  if (f->mode == OpenMode::Read) return fail(dos::AccessDenied), 0;
  if (!giveBackReadAhead(*f)) return 0;
  const auto* in = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(f->fd, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing cannot be told apart from a full disk.
      int code = dosResultFromErrno(n < 0 ? errno : ENOSPC);
      if (f->save && f->saveError == 0) f->saveError = code;
      fail(code);
      return done;
    }
    done += static_cast<std::size_t>(n);
  }
  result_ = dos::Ok;
  return done;
}

std::int64_t DosFiles::seek(int handle, std::int64_t offset, int whence) {
  OpenFile* f = file(handle);
  if (!f) return -1;
  // The descriptor is past what readLine read ahead; a relative move counts from the
  // position the caller sees.
  if (whence == SEEK_CUR) offset -= static_cast<std::int64_t>(f->readAhead.size() - f->readPos);
  f->readAhead.clear();
  f->readPos = 0;
  f->textEnded = false;
  off_t pos = lseek(f->fd, static_cast<off_t>(offset), whence);
  if (pos < 0) return failErrno(errno), -1;
  result_ = dos::Ok;
  return pos;
}

std::int64_t DosFiles::fileSize(int handle) {
  OpenFile* f = file(handle);
  if (!f) return -1;
  struct stat st {};
  if (fstat(f->fd, &st) != 0) return failErrno(errno), -1;
  result_ = dos::Ok;
  return st.st_size;
}

bool DosFiles::close(int handle) {
  OpenFile* f = file(handle);
  if (!f) return false;
  // Closing a save must neither replace the old file behind the caller's back with
  // something unchecked nor quietly drop the work: it is a commit, with its checks.
  if (f->save) return commit(handle);
  int fd = f->fd;
  files_.erase(handle);
  if (::close(fd) != 0) return failErrno(errno);
  result_ = dos::Ok;
  return true;
}

bool DosFiles::erase(std::string_view dosName) {
  auto path = resolve(dosName);
  if (!path) return false;
  if (unlink(path->c_str()) != 0) return failErrno(errno);
  result_ = dos::Ok;
  return true;
}

bool DosFiles::exists(std::string_view dosName) {
  int saved = result_;
  auto path = resolve(dosName);
  struct stat st {};
  bool found = path && stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode);
  result_ = saved;
  return found;
}

bool DosFiles::readLine(int handle, std::string& line, std::size_t keep) {
  line.clear();
  OpenFile* f = file(handle);
  if (!f) return false;
  if (f->mode == OpenMode::Write) return fail(dos::AccessDenied);
  result_ = dos::Ok;
  std::size_t length = 0;  // of the whole line, held or not
  bool endsInCr = false;
  // The CR of a CR LF line end goes; it is the last character held only when the line
  // was held whole.
  auto finish = [&] {
    if (endsInCr && length <= keep) line.pop_back();
  };
  while (!f->textEnded) {
    if (f->readPos == f->readAhead.size()) {
      f->readAhead.resize(LineChunk);
      f->readPos = 0;
      ssize_t n;
      do n = ::read(f->fd, f->readAhead.data(), LineChunk);
      while (n < 0 && errno == EINTR);
      f->readAhead.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      if (n < 0) return failErrno(errno);
      if (n == 0) break;
    }
    const char c = f->readAhead[f->readPos++];
    if (c == CtrlZ) {
      f->textEnded = true;
      break;
    }
    if (c == '\n') {
      finish();
      return true;
    }
    if (length < keep) line += c;
    ++length;
    endsInCr = c == '\r';
  }
  finish();
  // A last line without a line end is a line too.
  return length > 0;
}

bool DosFiles::writeLine(int handle, std::string_view line) {
  std::string text(line);
  text += "\r\n";
  return write(handle, text.data(), text.size()) == text.size();
}

ByteSink dosFileSink(DosFiles& files, int handle) {
  return [&files, handle](std::string_view bytes) {
    const std::size_t written = files.write(handle, bytes.data(), bytes.size());
    int result = files.result();
    if (result == dos::Ok && written != bytes.size()) result = dos::DiskFull;
    return result;
  };
}

std::optional<FileTail> readFileTail(DosFiles& files, int handle, std::size_t most) {
  const std::int64_t size = files.fileSize(handle);
  if (size < 0) return std::nullopt;
  const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(size, static_cast<std::int64_t>(most)));
  FileTail tail{std::vector<std::uint8_t>(want), static_cast<std::uint64_t>(size)};
  const bool read = files.seek(handle, size - static_cast<std::int64_t>(want), SEEK_SET) >= 0 &&
                    files.read(handle, tail.bytes.data(), want) == want;
  if (files.seek(handle, 0, SEEK_SET) != 0 || !read) return std::nullopt;
  return tail;
}

}  // namespace vx

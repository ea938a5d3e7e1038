// errno to DOS result codes.
#include <cerrno>

#include "core/dos_files.h"

namespace vx {
namespace {

struct ErrnoCode {
  int err;
  int code;
};

// EDQUOT and EFBIG are a full disk as far as the user can tell: the file could not
// grow. EBADF only happens on a handle we no longer hold.
constexpr ErrnoCode errnoTable[] = {
    {ENOENT, dos::FileNotFound},       {ENOTDIR, dos::PathNotFound},
    {EMFILE, dos::TooManyOpenFiles},   {ENFILE, dos::TooManyOpenFiles},
    {EACCES, dos::AccessDenied},       {EPERM, dos::AccessDenied},
    {EISDIR, dos::AccessDenied},       {EBADF, dos::InvalidHandle},
    {ENOSPC, dos::DiskFull},           {EDQUOT, dos::DiskFull},
    {EFBIG, dos::DiskFull},            {EROFS, dos::WriteProtected},
    {EIO, dos::MediaError},
};

}  // namespace

int dosResultFromErrno(int err) {
  if (err == 0) return dos::Ok;
  for (const auto& e : errnoTable)
    if (e.err == err) return e.code;
  if (err < 0 || err > dos::UnknownLast - dos::UnknownBase) return dos::UnknownLast;
  return dos::UnknownBase + err;
}

}  // namespace vx

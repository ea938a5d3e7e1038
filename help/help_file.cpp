/*
 * Fetches single help pages on demand, with the open handle and its state kept in the caller's
 * HelpFile from one call to the next.
 */
#include "help/help_file.h"

#include <cstdio>

#include "core/dos_files.h"

namespace vx {

std::optional<std::vector<std::uint8_t>> readHelpPage(HelpFile& file, DosFiles& files, int page) {
  if (file.state == HelpFile::State::NotOpened) {
    file.handle = files.openPlainFile(file.path);
    file.state = file.handle >= 0 ? HelpFile::State::Open : HelpFile::State::Missing;
  }
  if (file.state != HelpFile::State::Open || page < 1 || page > help::kHelpPages) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(help::pageLength(page));
  std::vector<std::uint8_t> bytes(length);
  // Page 2, for example, is 918 - 488 = 430 bytes at offset 488; a short read counts as a failure,
  // so a truncated file never yields part of a page.
  if (files.seek(file.handle, help::kPageOffsets[static_cast<std::size_t>(page)], SEEK_SET) < 0 ||
      files.read(file.handle, bytes.data(), length) != length) {
    closeHelpFile(file, files);  // a later request tries again from a fresh open
    return std::nullopt;
  }
  return bytes;
}

void closeHelpFile(HelpFile& file, DosFiles& files) {
  if (file.state == HelpFile::State::Open) files.close(file.handle);
  file.handle = -1;
  // Missing outlives a close, so a later request still does not try to open the file.
  if (file.state != HelpFile::State::Missing) file.state = HelpFile::State::NotOpened;
}

}  // namespace vx

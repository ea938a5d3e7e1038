#include "viewer/option_file_lines.h"

#include "core/dos_files.h"
#include "core/text_screen.h"

namespace vx {
namespace {

constexpr char kEndOfText = 26;  // Ctrl-Z

}  // namespace

OptionFileLines::OptionFileLines(DosFiles& files, int handle, std::size_t keep)
    : files_(files), handle_(handle), keep_(keep) {}

bool OptionFileLines::fill() {
  if (ended_) return false;
  size_ = files_.read(handle_, block_.data(), block_.size());
  at_ = 0;
  ended_ = size_ == 0;
  return !ended_;
}

bool OptionFileLines::next(std::string& line) {
  line.clear();
  std::size_t length = 0;  // of the whole line, held or not
  bool endsInCr = false;
  // The CR of a CR LF line end goes; it is the last character held only when the
  // line was held whole.
  auto finish = [&] {
    if (endsInCr && length <= keep_) line.pop_back();
  };
  while (at_ < size_ || fill()) {
    const char c = block_[at_++];
    if (c == kEndOfText) {
      ended_ = true;
      size_ = at_ = 0;
      break;
    }
    if (c == kLineFeed) {
      finish();
      return true;
    }
    if (length < keep_) line += c;
    ++length;
    endsInCr = c == kCarriageReturn;
  }
  finish();
  // A last line without a line end is a line too.
  return length > 0;
}

}  // namespace vx

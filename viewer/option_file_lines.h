// The lines of an option file, read a block at a time. Only the characters a script
// line can use are held: the rest of a longer line is read and passed over, so a line
// of any length costs no more memory than a short one.
#pragma once
#include <array>
#include <cstddef>
#include <string>

namespace vx {

class DosFiles;

class OptionFileLines {
 public:
  // keep: how many characters of each line are held.
  OptionFileLines(DosFiles& files, int handle, std::size_t keep);

  // The next line without its line end (LF or CR LF), cut to keep characters. False at
  // the end of the text (the file's end or a Ctrl-Z) or on a read error, which the file
  // layer's result then tells.
  bool next(std::string& line);

 private:
  bool fill();

  DosFiles& files_;
  int handle_;
  std::size_t keep_;
  std::array<char, 4096> block_{};
  std::size_t size_ = 0, at_ = 0;
  bool ended_ = false;
};

}  // namespace vx

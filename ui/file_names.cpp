#include "ui/file_names.h"

#include <algorithm>
#include <vector>

#include "core/dos/names.h"
#include "core/dos_files.h"

namespace vx {
namespace {

// The keys of a typed name besides letters and digits.
constexpr std::string_view kNamePunctuation = "!#$%&'()*-.:?@\\/^_{}";

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isSeparator(char c) { return dosname::isSeparator(c); }
bool hasDrive(std::string_view name) { return name.size() >= 2 && name[1] == ':' && isLetter(name[0]); }

// "\HOME\ANN" for drive C when that is its current directory. Only the current drive
// has a directory of its own; on any other the name goes to its root and the disk
// then says whether the drive is there at all.
std::string currentDirectoryOf(DosFiles& files, char drive) {
  const char letter = dosname::upper(std::string_view(&drive, 1))[0];
  if (letter != files.currentDrive()) return "\\";
  const std::string current = files.currentDirectory();
  return hasDrive(current) ? current.substr(2) : current;
}

// A DOS name ends in a dot only to say it has no extension; on the host "README." is a
// different name from "README". The dot goes unless a file really has it.
void dropFinalDots(DosFiles& files, std::string& name) {
  if (name.empty() || name.back() != '.' || files.exists(name)) return;
  while (name.size() > 1 && name.back() == '.' && !isSeparator(name[name.size() - 2]) && name[name.size() - 2] != ':')
    name.pop_back();
}

// The load test: the file must open for reading.
void checkExisting(DosFiles& files, FileCheck& check) {
  const int handle = files.open(check.name, OpenMode::Read);
  if (handle < 0) {
    check.errorText = files.result() == dos::FileNotFound ? kFileMissingText : kInvalidPathText;
    return;
  }
  check.existed = true;
  if (!files.close(handle) && files.result() != dos::FileNotOpen) check.errorText = kInvalidPathText;
}

// The save test. Whether the file is there decides the overwrite question; whether the
// save can write it is tried the way the save itself will write: a temporary beside
// the target, thrown away at once. So nothing is created on the disk before the person
// has confirmed anything, and an existing file that cannot be replaced is refused now.
void checkWritable(DosFiles& files, FileCheck& check) {
  const int handle = files.open(check.name, OpenMode::Read);
  if (handle >= 0) {
    check.existed = true;
    if (!files.close(handle) && files.result() != dos::FileNotOpen) {
      check.errorText = kInvalidPathText;
      return;
    }
  } else if (files.result() != dos::FileNotFound) {
    check.errorText = kInvalidPathText;
    return;
  }
  const int probe = files.createForSave(check.name);
  if (probe < 0) {
    check.errorText = kInvalidPathText;
    return;
  }
  files.discard(probe);
  check.created = !check.existed;
}

// An existing file goes by its own name on the disk, whatever the case it was typed in.
void takeDiskName(DosFiles& files, FileCheck& check) {
  const std::string host = files.hostPath(check.name);
  if (host.empty()) return;
  check.name = check.name.substr(0, lastSeparator(check.name)) + host.substr(host.rfind('/') + 1);
}

// Two texts one after the other, built by appending: GCC 12 at -O3 warns falsely about
// the insert that adding two temporary strings may do.
std::string joinedText(std::string_view first, std::string_view second) {
  std::string out;
  out.reserve(first.size() + second.size());
  out += first;
  out += second;
  return out;
}

}  // namespace

bool isFileNameCharacter(std::uint8_t key) {
  const char c = static_cast<char>(key);
  return isLetter(c) || (c >= '0' && c <= '9') || kNamePunctuation.find(c) != std::string_view::npos;
}

bool hasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

void ensureBackslash(std::string& text) {
  if (text.empty() || !isSeparator(text.back())) text += '\\';
}

std::size_t lastSeparator(std::string_view name) {
  const std::size_t at = name.find_last_of("\\/:");
  return at == std::string_view::npos ? 0 : at + 1;
}

void addDefaultExtension(std::string& name, std::string_view extension) {
  const std::size_t start = lastSeparator(name);
  if (name.find('.', start) != std::string::npos) return;
  const std::string_view own = std::string_view(name).substr(start);
  const bool upperOnly = std::any_of(own.begin(), own.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) &&
                         std::none_of(own.begin(), own.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  name += upperOnly ? dosname::upper(extension) : dosname::lower(extension);
}

std::string expandPath(DosFiles& files, std::string_view name) {
  std::string text(name);
  std::replace(text.begin(), text.end(), '/', '\\');
  char drive = files.currentDrive();
  if (hasDrive(text)) {
    drive = dosname::upper(text.substr(0, 1))[0];
    text.erase(0, 2);
  }
  if (text.empty() || text[0] != '\\') {
    std::string directory = currentDirectoryOf(files, drive);
    ensureBackslash(directory);
    text = directory + text;
  }
  const bool trailing = isSeparator(text.back());
  std::vector<std::string> parts;
  for (std::string& part : dosname::components(text)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();  // the root's parent is the root
      continue;
    }
    parts.push_back(std::move(part));
  }
  std::string out{drive, ':'};
  for (const std::string& part : parts) out += '\\' + part;
  if (parts.empty() || trailing) out += '\\';
  return out;
}

std::string fullPath(DosFiles& files, std::string_view directory, std::string_view name) {
  const std::string_view folder = directory.substr(0, lastSeparator(directory));
  std::string joined;
  if (hasDrive(name) && (name.size() == 2 || !isSeparator(name[2]))) {
    joined = joinedText(name.substr(0, 2), currentDirectoryOf(files, name[0]));
    ensureBackslash(joined);
    joined += name.substr(2);
  } else if (hasDrive(name)) {
    joined = name;
  } else if (!name.empty() && isSeparator(name[0])) {
    joined = joinedText(hasDrive(folder) ? folder.substr(0, 2) : std::string_view(), name);
  } else {
    joined = joinedText(folder, name);
  }
  return expandPath(files, joined);
}

std::string shortName(std::string_view fullName) {
  const std::size_t cut = lastSeparator(fullName);
  if (!hasDrive(fullName) || cut <= 2) return std::string(fullName);
  return joinedText(fullName.substr(0, 2), fullName.substr(cut));
}

bool checkFileName(DosFiles& files, FileCheck& check, SelectorMode mode, std::string_view defaultExtension) {
  std::string& name = check.name;
  check.errorText.clear();
  check.existed = check.created = false;
  bool good = !name.empty();
  // The disk would take "*" and "?" as ordinary characters; DOS refuses them in a name.
  if (good && hasWildcard(name)) check.errorText = kInvalidPathText;
  if (good && check.errorText.empty() && mode != SelectorMode::Directory) {
    addDefaultExtension(name, defaultExtension);
    std::string current = files.currentDirectory();
    ensureBackslash(current);
    name = fullPath(files, current, name);
    dropFinalDots(files, name);
    if (mode == SelectorMode::ExistingFile)
      checkExisting(files, check);
    else
      checkWritable(files, check);
    if (check.existed && check.errorText.empty()) takeDiskName(files, check);
  }
  if (name.find(':') == std::string::npos)
    name = std::string{files.currentDrive(), ':'} + name;
  else
    good = good && name.size() > 1 && name[1] == ':';
  check.shortName = shortName(name);
  return good && check.errorText.empty();
}

}  // namespace vx

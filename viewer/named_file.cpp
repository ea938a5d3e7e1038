#include "viewer/named_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/dos_files.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr char kHostSeparator = '/';
constexpr char kDosSeparator = '\\';
constexpr std::string_view kDrive = "C:";

}  // namespace

std::optional<std::string> namedFile(DosFiles& files, std::string_view word) {
  if (word.empty() || word.find('\0') != std::string_view::npos) return std::nullopt;
  if (word.front() == kHostSeparator && word.find(kHostSeparator, 1) == std::string_view::npos) return std::nullopt;
  const fs::path given(word);
  // "." is the current directory exactly as the host has it.
  const fs::path path = given.is_absolute() ? given : fs::path(files.hostPath(".")) / given;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status) || fs::is_directory(status)) return std::nullopt;
  // The folder without links or dots, the last name as given: a link named PIC.ANS is
  // still shown by its own extension.
  const fs::path folder = fs::canonical(path.parent_path(), ec);
  const fs::path leaf = path.filename();
  if (ec || leaf.empty() || leaf == "." || leaf == "..") return std::nullopt;
  const std::string host = (folder / leaf).string();
  // The DOS name keeps every component's case, so each matches its file exactly; a
  // backslash inside a host name would split it in two.
  if (host.find(kDosSeparator) != std::string::npos) return std::nullopt;
  std::string name(kDrive);
  name += host;
  std::replace(name.begin(), name.end(), kHostSeparator, kDosSeparator);
  return name;
}

}  // namespace vx

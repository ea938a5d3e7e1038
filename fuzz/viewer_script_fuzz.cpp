// Any bytes as a viewer script: the text before the first NUL is the command line, the
// pieces after further NULs are the option files A.LST, B.LST and C.LST (which the
// script may name, and which may name each other or themselves). The show runs on the
// headless machine with a few keys to answer its pauses and messages. Whatever the
// script says, the viewer must come back with its nesting undone and its settings in
// range, and never touch memory it does not own.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/headless/headless_platform.h"
#include "viewer/startup.h"
#include "viewer/viewer.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

constexpr std::array<const char*, 3> kOptionFiles = {"A.LST", "B.LST", "C.LST"};
constexpr std::size_t kKeys = 48;

// The work directory's own name is upper case, as its DOS name is: each name the script
// looks up then matches it at once, instead of listing the temporary folder for a name
// that differs only in case. It lies in memory where the machine has such a folder, so
// that the option files rewritten between inputs never wait for a disk.
std::filesystem::path makeWorkDirectory() {
  std::error_code ec;
  const std::filesystem::path memory = "/dev/shm";
  const std::filesystem::path base =
      std::filesystem::is_directory(memory, ec) && access(memory.c_str(), W_OK) == 0 ? memory
                                                                                     : std::filesystem::temp_directory_path();
  for (unsigned n = 0;; ++n) {
    std::filesystem::path candidate = base / ("VX-SCRIPT-FUZZ-" + std::to_string(getpid()) + "-" + std::to_string(n));
    if (std::filesystem::create_directory(candidate, ec)) return candidate;
    check(!ec);  // only a name already taken is tried again
  }
}

const std::filesystem::path& workDirectory();

void removeWorkDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(workDirectory(), ignored);
}

const std::filesystem::path& workDirectory() {
  static const std::filesystem::path path = makeWorkDirectory();
  // Registered once the path exists, so it runs before the path goes: the fuzzer
  // leaves no folders behind.
  static const bool cleanup = std::atexit(removeWorkDirectory) == 0;
  (void)cleanup;
  return path;
}

// The script stays inside the work directory: drive letters, backslashes and ".." are
// taken out, and so is the leading "/" of a word that names something on the host by
// its absolute path, so the fuzzer explores the grammar rather than the host's files.
std::string confined(std::string_view bytes) {
  std::string text(bytes);
  std::replace(text.begin(), text.end(), ':', '_');
  std::replace(text.begin(), text.end(), '\\', '_');
  for (std::size_t at; (at = text.find("..")) != std::string::npos;) text[at] = '_';
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word(text.data() + at, end - at);
    std::error_code ec;
    if (word.size() > 1 && word.front() == '/' && word.find('\0') == std::string_view::npos &&
        word.find('/', 1) != std::string_view::npos && std::filesystem::exists(std::filesystem::path(word), ec))
      text[at] = '_';
    at = end + 1;
  }
  return text;
}

// The option files as the last input left them: one only rewritten when it changes.
void writeOptionFile(const std::filesystem::path& path, std::string contents, std::optional<std::string>& written) {
  if (contents == written) return;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
  written = std::move(contents);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = input.find('\0', start);
    pieces.push_back(input.substr(start, end == std::string_view::npos ? input.npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const std::filesystem::path& dir = workDirectory();
  static std::array<std::optional<std::string>, kOptionFiles.size()> written;
  for (std::size_t i = 0; i < kOptionFiles.size(); ++i)
    writeOptionFile(dir / kOptionFiles[i], i + 1 < pieces.size() ? confined(pieces[i + 1]) : std::string(), written[i]);

  static const vx::KeyScript keys = std::get<vx::KeyScript>(vx::parseKeyScript(std::string(kKeys, 'x')));
  vx::HeadlessPlatform platform(keys);
  // The host's own spelling of the folder: each name matches at once, where its
  // upper-case DOS form would have every folder on the way searched for its case.
  check(platform.files.changeDirectory(dir.string()));
  platform.arguments = {confined(pieces[0])};
  vx::Viewer viewer(platform, vx::consoleOutput(platform));
  try {
    // The run fails exactly when something it named could not be shown or was refused,
    // also when the keys ran out while the show waited after such a failure.
    check(vx::runViewer(viewer) == (viewer.failed ? vx::kShowFailed : vx::kShowSucceeded));
    check(platform.scriptEnded() || viewer.nestingLevel == 0);
  } catch (const vx::ProgramExit& e) {
    check(e.code == 0 && !viewer.failed && platform.scriptEnded());  // the keys ran out while the show waited
  }
  check(viewer.speed >= 0 && viewer.speed <= 255);
  check(viewer.nestingLevel >= 0 && viewer.nestingLevel <= vx::kMaxNestingLevel);
  const vx::Display& d = platform.display;
  check(d.cursorColumn >= 1 && d.cursorColumn <= vx::kColumns && d.cursorRow >= 1 && d.cursorRow <= vx::kRows);
  return 0;
}

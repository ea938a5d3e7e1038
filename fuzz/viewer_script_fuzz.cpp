// Any bytes as a viewer script: the text before the first NUL is the command line, the
// pieces after further NULs are the option files A.LST, B.LST and C.LST (which the
// script may name, and which may name each other or themselves). The show runs on the
// headless machine with a few keys to answer its pauses and messages. Whatever the
// script says, the viewer must come back with its nesting undone and its settings in
// range, and never touch memory it does not own.
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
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

const std::filesystem::path& workDirectory() {
  static const std::filesystem::path path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vx-script-fuzz-XXXXXX").string();
    return std::filesystem::path(mkdtemp(pattern.data()));
  }();
  return path;
}

// The script stays inside the work directory: drive letters, backslashes and ".." are
// taken out, so the fuzzer explores the grammar rather than the host's devices.
std::string confined(std::string_view bytes) {
  std::string text(bytes);
  std::replace(text.begin(), text.end(), ':', '_');
  std::replace(text.begin(), text.end(), '\\', '_');
  for (std::size_t at; (at = text.find("..")) != std::string::npos;) text[at] = '_';
  return text;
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
  for (std::size_t i = 0; i < kOptionFiles.size(); ++i)
    std::ofstream(dir / kOptionFiles[i], std::ios::binary | std::ios::trunc)
        << (i + 1 < pieces.size() ? confined(pieces[i + 1]) : std::string());

  vx::HeadlessPlatform platform(std::get<vx::KeyScript>(vx::parseKeyScript(std::string(kKeys, 'x'))));
  check(platform.files.changeDirectory(vx::DosFiles::dosPath(dir.string())));
  platform.arguments = {confined(pieces[0])};
  vx::Viewer viewer(platform, vx::consoleOutput(platform));
  try {
    check(vx::runViewer(viewer) == 0);
    check(viewer.nestingLevel == 0);
  } catch (const vx::ProgramExit& e) {
    check(e.code == 0);  // the keys ran out while the show waited
  }
  check(viewer.speed >= 0 && viewer.speed <= 255);
  check(viewer.nestingLevel >= 0 && viewer.nestingLevel <= vx::kMaxNestingLevel);
  const vx::Display& d = platform.display;
  check(d.cursorColumn >= 1 && d.cursorColumn <= vx::kColumns && d.cursorRow >= 1 && d.cursorRow <= vx::kRows);
  return 0;
}

// The real viewer run in-process on the headless machine: a fresh directory of files,
// the command-line parameters and a key script, as a person would start a show.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/headless/headless_platform.h"
#include "formats/native_file.h"
#include "viewer/startup.h"
#include "viewer/viewer.h"

namespace vx::test {

namespace fs = std::filesystem;

// A fresh directory, removed with everything in it.
struct ShowDir {
  fs::path path;
  ShowDir() {
    std::string pattern = (fs::path(::testing::TempDir()) / "vx-show-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~ShowDir() { fs::remove_all(path); }
  ShowDir(const ShowDir&) = delete;
  ShowDir& operator=(const ShowDir&) = delete;

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
  }
};

// The state of a save file with all eight pages, blank, for a test to fill.
inline SaveFileState eightBlankPages() {
  SaveFileState state;
  state.pages = makePageStore(8, Colours{});
  return state;
}

// The bytes the editor saves for the state.
inline std::string savedFile(const SaveFileState& state) {
  std::string bytes;
  EXPECT_EQ(writeSaveFile(stringSink(bytes), state), 0);
  return bytes;
}

struct ShowRun {
  std::ostringstream trace;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Viewer> viewer;
  int exitCode = -1;

  const Display& display() const { return platform->display; }
  std::string row(int y) const {
    std::string s;
    for (int x = 1; x <= kColumns; ++x) s += static_cast<char>(display().memory[cellOffset(x, y)]);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::string screen() const {
    std::string s;
    for (int y = 1; y <= kRows; ++y) s += row(y) + "\n";
    return s;
  }
  bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }
  int beeps() const {
    const std::string t = trace.str();
    int n = 0;
    for (std::size_t at = t.find("tone 440"); at != std::string::npos; at = t.find("tone 440", at + 1)) ++n;
    return n;
  }
};

// Runs the viewer on the parameters in the directory until its script ends or the key
// script runs out.
inline std::unique_ptr<ShowRun> show(const ShowDir& dir, std::vector<std::string> parameters,
                                     const std::string& keys = "", std::optional<std::uint32_t> freeMemory = {},
                                     int baud = 0) {
  auto run = std::make_unique<ShowRun>();
  auto script = parseKeyScript(keys);
  EXPECT_TRUE(std::holds_alternative<KeyScript>(script)) << keys;
  run->platform = std::make_unique<HeadlessPlatform>(std::get<KeyScript>(std::move(script)),
                                                     HeadlessOptions{.freeMemory = freeMemory, .trace = &run->trace});
  EXPECT_TRUE(run->platform->files.changeDirectory(DosFiles::dosPath(dir.path.string())));
  run->platform->arguments = std::move(parameters);
  run->viewer = std::make_unique<Viewer>(*run->platform, consoleOutput(*run->platform));
  run->viewer->baud = baud;
  try {
    run->exitCode = runViewer(*run->viewer);
  } catch (const ProgramExit& e) {
    run->exitCode = e.code;
  }
  return run;
}

}  // namespace vx::test

// The file selector in a directory of 10,000 files: Page Down from the first screenful
// to the last, as a person looking for the newest file does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/started_editor.h"
#include "ui/file_selector.h"

namespace vx {
namespace {

using bench::StartedEditor;

constexpr int kFiles = 10000;
constexpr int kScreenful = 126;

// Made once for the whole run, removed at its end.
struct LargeDirectory {
  std::filesystem::path path;
  LargeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vx-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
    for (int n = 0; n < kFiles; ++n) std::ofstream(path / ("P" + std::to_string(10000 + n) + ".ANS")) << "x";
  }
  ~LargeDirectory() { std::filesystem::remove_all(path); }
};

void BM_FileSelectorPagesToTheLastOf10000(benchmark::State& state) {
  static const LargeDirectory directory;
  std::string keys;
  for (int page = 0; page < kFiles / kScreenful; ++page) keys += "<PgDn>";
  keys += "<Esc>";
  for (auto _ : state) {
    state.PauseTiming();
    StartedEditor s(keys);
    Editor& e = *s.editor;
    e.platform.files.changeDirectory(DosFiles::dosPath(directory.path.string()));
    state.ResumeTiming();
    runFileSelector(e.ui, e.loadSave.selector, "Load Screen", ".ANS", SelectorMode::ExistingFile);
  }
}
BENCHMARK(BM_FileSelectorPagesToTheLastOf10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

// The viewer showing the whole art corpus at speed 0 on the headless machine, one file
// after another from an option file, as a show of the collection would: files per
// second through the real script, name check, readers and screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/headless/headless_platform.h"
#include "viewer/startup.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;

// The corpus copied under plain names (a script name cannot hold a space), and the
// option file that shows each of them on a cleared screen.
struct CorpusShow {
  fs::path dir;
  int files = 0;
  CorpusShow() {
    std::string pattern = (fs::temp_directory_path() / "vx-show-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(VX_CORPUS_DIR))
      if (entry.is_regular_file() && entry.path().extension() != ".tsv") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::ofstream list(dir / "SHOW.LST");
    for (const fs::path& path : paths) {
      std::string extension = path.extension().string();
      for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      char name[16];
      std::snprintf(name, sizeof name, "F%03d", ++files);
      fs::copy_file(path, dir / (name + extension));
      list << "/c " << name << extension << "\r\n";
    }
  }
  ~CorpusShow() { fs::remove_all(dir); }
};

void BM_ViewerShowsCorpus(benchmark::State& state) {
  static const CorpusShow show;
  // Keys for the files the viewer refuses with a message.
  const vx::KeyScript keys = std::get<vx::KeyScript>(vx::parseKeyScript(std::string(show.files, 'x')));
  for (auto _ : state) {
    vx::HeadlessPlatform platform(keys);
    platform.files.changeDirectory(vx::DosFiles::dosPath(show.dir.string()));
    platform.arguments = {"@SHOW.LST"};
    vx::Viewer viewer(platform, vx::consoleOutput(platform));
    vx::runViewer(viewer);
    benchmark::DoNotOptimize(platform.display.memory);
    if (viewer.itemCount != 2 * show.files) state.SkipWithError("the show stopped early");
  }
  state.SetItemsProcessed(state.iterations() * show.files);
}
BENCHMARK(BM_ViewerShowsCorpus)->Unit(benchmark::kMillisecond);

}  // namespace

// The export of the 1 MB corpus animation to an animated GIF, run as a user runs it:
// the whole program's time and its peak memory (the goals: 10 seconds and 10 MB on the
// development machine), and the size of the GIF it writes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vx {
namespace {

namespace fs = std::filesystem;

void BM_ExportCorpusAnimationToGif(benchmark::State& state) {
  const fs::path in = fs::path(VX_CORPUS_DIR) / "JD-CH01.ANS";
  if (!fs::exists(in)) {
    state.SkipWithError("no corpus");
    return;
  }
  const fs::path out = fs::temp_directory_path() / ("vexilon-bench-" + std::to_string(::getpid()) + ".gif");
  long peakKb = 0;
  for (auto _ : state) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl(VX_VEXILON_BIN, VX_VEXILON_BIN, "--export", "gif", in.c_str(), out.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the export failed");
      break;
    }
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  std::error_code ec;
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
  state.counters["gif_MB"] = static_cast<double>(fs::file_size(out, ec)) / (1024.0 * 1024.0);
  fs::remove(out, ec);
}
BENCHMARK(BM_ExportCorpusAnimationToGif)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vx

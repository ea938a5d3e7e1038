// The export of the 1 MB corpus animation to an animated GIF, run as a user runs it:
// the whole program's time and its peak memory (the goals: 10 seconds and 10 MB on the
// development machine), and the size of the GIF it writes. The peak of a Binary export
// of the same file stands beside it: what the program costs before any film is made
// (its shared libraries alone are most of it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vx {
namespace {

namespace fs = std::filesystem;

struct Run {
  long peakKb = 0;
  double cpuSeconds = 0;
};

// One export in a child process; its peak memory and processor time go into run.
bool exportOnce(const char* format, const fs::path& in, const fs::path& out, Run& run) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(VX_VEXILON_BIN, VX_VEXILON_BIN, "--export", format, in.c_str(), out.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  run.peakKb = std::max(run.peakKb, usage.ru_maxrss);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  run.cpuSeconds += seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return true;
}

void BM_ExportCorpusAnimationToGif(benchmark::State& state) {
  const fs::path in = fs::path(VX_CORPUS_DIR) / "JD-CH01.ANS";
  if (!fs::exists(in)) {
    state.SkipWithError("no corpus");
    return;
  }
  const fs::path out = fs::temp_directory_path() / ("vexilon-bench-" + std::to_string(::getpid()) + ".gif");
  const fs::path picture = fs::temp_directory_path() / ("vexilon-bench-" + std::to_string(::getpid()) + ".bin");
  Run gif, baseline;
  for (auto _ : state) {
    bool done = exportOnce("gif", in, out, gif);
    state.PauseTiming();
    done = done && exportOnce("bin", in, picture, baseline);
    state.ResumeTiming();
    if (!done) {
      state.SkipWithError("the export failed");
      break;
    }
  }
  std::error_code ec;
  state.counters["peak_MB"] = static_cast<double>(gif.peakKb) / 1024.0;
  state.counters["baseline_peak_MB"] = static_cast<double>(baseline.peakKb) / 1024.0;
  state.counters["cpu_s"] = gif.cpuSeconds / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  fs::remove(picture, ec);
  state.counters["gif_MB"] = static_cast<double>(fs::file_size(out, ec)) / (1024.0 * 1024.0);
  fs::remove(out, ec);
}
BENCHMARK(BM_ExportCorpusAnimationToGif)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vx

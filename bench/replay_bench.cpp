// Replaying recordings in the editor: a recording of 16000 records rebuilt off screen
// (as after every edit that rewrites the history), and the load of the largest
// animated corpus file with the replay that follows it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "picture/animation_buffer.h"
#include "bench/started_editor.h"
#include "editor/animator/editor_playback.h"
#include "editor/load_save.h"

namespace vx {
namespace {

using bench::StartedEditor;

// The recording a PC's memory could hold.
constexpr int kFullBuffer = 16000;

void BM_ReplayFullBufferOffScreen(benchmark::State& state) {
  StartedEditor s;
  Editor& e = *s.editor;
  e.pages.layersShown = true;
  AnimationBuffer& a = e.animation;
  ensureRoom(a, kFullBuffer);
  std::mt19937 random(7);
  for (AnimationRecord& r : a.records) {
    const int column = 1 + static_cast<int>(random() % kColumns), row = 1 + static_cast<int>(random() % kRows);
    const int page = 1 + static_cast<int>(random() % e.pages.pageCount);
    r = {cellWhere(column, row, page), static_cast<std::uint16_t>(random() % 8 == 0 ? 0x0020 : 0x1E00 | (random() & 0xFF))};
  }
  a.animationMode = true;
  a.used = a.limit = static_cast<int>(a.records.size());
  for (auto _ : state) {
    a.replaySpeed = 0;
    replay(e, a.limit, true);
    benchmark::DoNotOptimize(e.platform.display.memory.data());
  }
  state.SetItemsProcessed(state.iterations() * a.limit);
}
BENCHMARK(BM_ReplayFullBufferOffScreen)->Unit(benchmark::kMicrosecond);

void BM_LoadLargestAnimatedCorpusFile(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::path(VX_CORPUS_DIR) / "JD-CH01.ANS";
  if (!std::filesystem::exists(file)) {
    state.SkipWithError("no corpus");
    return;
  }
  StartedEditor s;
  Editor& e = *s.editor;
  const std::string name = DosFiles::dosPath(file.string());
  for (auto _ : state) {
    e.animation.animationMode = false;  // a fresh load, not one appended to the last
    e.animation.used = e.animation.limit = 0;
    loadFile(e, name, "Load Screen", true);
    replayIfPending(e);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_LoadLargestAnimatedCorpusFile)->Unit(benchmark::kMillisecond);

// The same animation saved as a Vexilon file: reading its records back and the replay
// that rebuilds the pages from them.
void BM_LoadLargestAnimationFromItsVexilonFile(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::path(VX_CORPUS_DIR) / "JD-CH01.ANS";
  if (!std::filesystem::exists(file)) {
    state.SkipWithError("no corpus");
    return;
  }
  const std::filesystem::path saved = std::filesystem::temp_directory_path() / "VXBENCH.VX";
  StartedEditor s;
  Editor& e = *s.editor;
  loadFile(e, DosFiles::dosPath(file.string()), "Load Screen", true);
  replayIfPending(e);
  const std::string name = DosFiles::dosPath(saved.string());
  saveFile(e, name, SaveRequest{.format = 'V', .region = {1, 1, kColumns, kNormalEditRows}});
  for (auto _ : state) {
    e.animation.animationMode = false;  // no question about the recording it replaces
    loadFile(e, name, "Load Screen", true);
    replayIfPending(e);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(saved)));
  std::filesystem::remove(saved);
}
BENCHMARK(BM_LoadLargestAnimationFromItsVexilonFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

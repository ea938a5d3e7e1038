// ANSI reading throughput over the shared corpus: our terminal and loader side by side
// with libvterm drawing the same bytes into its own 80 x 25 screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/animation_record.h"
#include "core/drawing_platform.h"
#include "display/ansi_terminal.h"
#include "formats/ansi_reader.h"
#include "settings/memory_budget.h"

#ifdef VX_HAVE_VTERM
#include <vterm.h>
#endif

namespace {

// Every corpus file but the index, in a fixed order.
const std::vector<std::string>& corpus() {
  static const std::vector<std::string> files = [] {
    namespace fs = std::filesystem;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(VX_CORPUS_DIR))
      if (entry.is_regular_file() && entry.path().extension() != ".tsv") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> contents;
    for (const auto& path : paths) {
      std::ifstream in(path, std::ios::binary);
      contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return contents;
  }();
  return files;
}

std::int64_t totalBytes(const std::vector<std::string>& files) {
  std::int64_t total = 0;
  for (const auto& file : files) total += static_cast<std::int64_t>(file.size());
  return total;
}

std::int64_t corpusBytes() { return totalBytes(corpus()); }

// Every byte of every file through the terminal, scrolling included.
void BM_AnsiTerminalCorpus(benchmark::State& state) {
  vx::DrawingPlatform p;
  vx::AnsiTerminal terminal;
  terminal.bellAllowance = 0;
  for (auto _ : state) {
    for (const auto& file : corpus()) {
      terminal.reset(7, 0);
      terminal.write(p, file);
    }
    benchmark::DoNotOptimize(p.display.memory.data());
  }
  state.SetBytesProcessed(state.iterations() * corpusBytes());
}
BENCHMARK(BM_AnsiTerminalCorpus)->Unit(benchmark::kMillisecond);

// Loads for editing, recording included; a load stops at the bottom of the screen,
// so only the bytes actually read are counted.
void BM_AnsiReadCorpus(benchmark::State& state) {
  vx::DrawingPlatform p;
  vx::AnsiTerminal terminal;
  vx::AnimationBuffer animation = vx::makeAnimationBuffer(vx::kMostAnimationRecords);
  vx::AnsiReadSetup setup;
  setup.forEditing = true;
  setup.animation = &animation;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (const auto& file : corpus()) {
      animation.animationMode = false;
      const auto result = vx::readAnsi(
          p.display.memory, terminal, setup, std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
      bytes += static_cast<std::int64_t>(result.bytesRead);
    }
    benchmark::DoNotOptimize(p.display.memory.data());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_AnsiReadCorpus)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_VTERM
// What a load reads of each file: it stops at the bottom of the screen, so libvterm
// is given the same bytes when the two are compared on loading.
const std::vector<std::string>& loadedParts() {
  static const std::vector<std::string> parts = [] {
    vx::DrawingPlatform p;
    vx::AnsiTerminal terminal;
    vx::AnsiReadSetup setup;
    std::vector<std::string> out;
    for (const auto& file : corpus()) {
      const auto result = vx::readAnsi(
          p.display.memory, terminal, setup, std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
      out.push_back(file.substr(0, result.bytesRead));
    }
    return out;
  }();
  return parts;
}

void discardOutput(const char*, size_t, void*) {}

// libvterm with its screen layer, so that it really keeps cells, reset per file.
void runLibvterm(benchmark::State& state, const std::vector<std::string>& files) {
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 0);  // the corpus is code page 437, not UTF-8
  vterm_output_set_callback(vt, discardOutput, nullptr);
  VTermScreen* screen = vterm_obtain_screen(vt);
  for (auto _ : state) {
    for (const auto& file : files) {
      vterm_screen_reset(screen, 1);
      vterm_input_write(vt, file.data(), file.size());
    }
    VTermScreenCell cell;
    vterm_screen_get_cell(screen, VTermPos{0, 0}, &cell);
    benchmark::DoNotOptimize(cell);
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(files));
  vterm_free(vt);
}

void BM_LibvtermCorpus(benchmark::State& state) { runLibvterm(state, corpus()); }
BENCHMARK(BM_LibvtermCorpus)->Unit(benchmark::kMillisecond);

void BM_LibvtermLoadedBytes(benchmark::State& state) { runLibvterm(state, loadedParts()); }
BENCHMARK(BM_LibvtermLoadedBytes)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

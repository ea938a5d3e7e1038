// ANSI save: time and file size per page, for real pictures and for the worst case of
// a page where no two neighbouring cells agree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/drawing_platform.h"
#include "core/platform.h"
#include "display/ansi_terminal.h"
#include "formats/ansi_reader.h"
#include "formats/ansi_writer.h"

namespace vx {
namespace {

using QuietPlatform = DrawingPlatform;

// The corpus pictures as the reader shows them.
std::vector<Page> corpusPages() {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(VX_CORPUS_DIR)) {
    const std::string extension = entry.path().extension().string();
    // The extension is compared exactly, so a name ending in ".Ans" is left out.
    if (entry.is_regular_file() && (extension == ".ans" || extension == ".ANS")) files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting gives each run the same sequence of pages.
  std::sort(files.begin(), files.end());
  std::vector<Page> pages;
  QuietPlatform platform;
  for (const fs::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A new terminal for each file keeps colours and cursor state from carrying over, although the
    // display memory is shared by them all.
    AnsiTerminal terminal;
    readAnsi(platform.display.memory, terminal, AnsiReadSetup{},
             std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // Stores a copy, so the next file read into the same memory leaves this page as it is.
    pages.push_back(platform.display.memory);
  }
  return pages;
}

Page randomPage() {
  // The fixed seed yields the same page in every run, which keeps file sizes comparable.
  std::mt19937 random(7);
  Page page;
  for (auto& byte : page) byte = static_cast<std::uint8_t>(random());
  return page;
}

void writePages(benchmark::State& state, const std::vector<Page>& pages, AnsiWriterSettings settings, bool colour) {
  std::string file;
  // Room reserved ahead, and kept by clear(), keeps most string growth out of the timed loop.
  file.reserve(64 * 1024);
  const ByteSink sink = stringSink(file);
  std::size_t bytes = 0;
  std::size_t written = 0;
  for (auto _ : state) {
    for (const Page& page : pages) {
      // The sink writes into this one string, so it is emptied before each page; otherwise bytes
      // would count earlier pages again.
      file.clear();
      writeRegion(page, sink, settings, SaveRegion{}, colour);
      bytes += file.size();
      benchmark::DoNotOptimize(file.data());
      ++written;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(written));
  // With 3 pages and 10 iterations, written is 30 and the total is divided by 30; the floor of 1
  // avoids dividing by zero when there are no pages.
  state.counters["bytes_per_page"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(std::max<std::size_t>(written, 1)));
  // A rate inverted gives seconds per page: 30 pages in 0.06 s is 500 a second, shown as 0.002 s.
  state.counters["time_per_page"] =
      benchmark::Counter(static_cast<double>(written), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ansiWriteCorpusPage(benchmark::State& state) {
  // Static because the library may call this function several times while settling the iteration
  // count; the pictures are read once, before the timed loop.
  static const std::vector<Page> pages = corpusPages();
  writePages(state, pages, AnsiWriterSettings{}, true);
}
BENCHMARK(ansiWriteCorpusPage);

void ansiWriteCorpusPageLine40Speed3(benchmark::State& state) {
  static const std::vector<Page> pages = corpusPages();
  AnsiWriterSettings settings;
  settings.videoPreparation = VideoPreparation::None;
  settings.maxLineLength = 40;
  settings.displaySpeed = 3;
  writePages(state, pages, settings, true);
}
BENCHMARK(ansiWriteCorpusPageLine40Speed3);

void ansiWriteRandomPage(benchmark::State& state) {
  // With a single page in the list, one iteration is one save.
  writePages(state, {randomPage()}, AnsiWriterSettings{}, true);
}
BENCHMARK(ansiWriteRandomPage);

void asciiWriteCorpusPage(benchmark::State& state) {
  static const std::vector<Page> pages = corpusPages();
  // Only the colour argument differs from ansiWriteCorpusPage, so the two results can be compared
  // directly.
  writePages(state, pages, AnsiWriterSettings{}, false);
}
BENCHMARK(asciiWriteCorpusPage);

}  // namespace
}  // namespace vx

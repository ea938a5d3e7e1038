// Bytes sent to the terminal, which is what a user on a slow link feels: an idle
// screen, a keystroke's worth of change, and screens where every cell changes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/terminal/screen_writer.h"

namespace vx {
namespace {

TerminalFrame randomFrame(std::mt19937& rng) {
  TerminalFrame frame;
  for (auto& byte : frame.cells) byte = static_cast<std::uint8_t>(rng());
  frame.cursorColumn = 40;
  frame.cursorRow = 12;
  return frame;
}

void reportBytes(benchmark::State& state, std::size_t bytes) {
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void terminalUnchangedFrame(benchmark::State& state) {
  std::mt19937 rng(1);
  const TerminalFrame frame = randomFrame(rng);
  ScreenWriter writer(ColourMode::Colour16);
  std::string out;
  writer.render(frame, out);
  std::size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    writer.render(frame, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  reportBytes(state, bytes);
}
BENCHMARK(terminalUnchangedFrame);

// A typed character away from the cursor, in the colours around it.
void terminalOneChangedCell(benchmark::State& state, ColourMode mode) {
  std::mt19937 rng(2);
  TerminalFrame frame = randomFrame(rng);
  const auto offset = static_cast<std::size_t>(cellOffset(50, 7));
  ScreenWriter writer(mode);
  std::string out;
  writer.render(frame, out);
  std::size_t bytes = 0;
  for (auto _ : state) {
    frame.cells[offset] = frame.cells[offset] == 'A' ? 'B' : 'A';
    out.clear();
    writer.render(frame, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  reportBytes(state, bytes);
}
BENCHMARK_CAPTURE(terminalOneChangedCell, colour16, ColourMode::Colour16);
BENCHMARK_CAPTURE(terminalOneChangedCell, trueColour, ColourMode::TrueColour);

// Every cell changes, in random colours: the worst case for an update.
void terminalFullRandomScreen(benchmark::State& state, ColourMode mode) {
  std::mt19937 rng(3);
  std::vector<TerminalFrame> frames;
  for (int i = 0; i < 8; ++i) frames.push_back(randomFrame(rng));
  ScreenWriter writer(mode);
  std::string out;
  writer.render(frames.back(), out);
  std::size_t bytes = 0, next = 0;
  for (auto _ : state) {
    out.clear();
    writer.render(frames[next], out);
    next = (next + 1) % frames.size();
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  reportBytes(state, bytes);
}
BENCHMARK_CAPTURE(terminalFullRandomScreen, colour16, ColourMode::Colour16);
BENCHMARK_CAPTURE(terminalFullRandomScreen, trueColour, ColourMode::TrueColour);
BENCHMARK_CAPTURE(terminalFullRandomScreen, monochrome, ColourMode::Monochrome);

// Start, resize or return from a shell: clear and draw everything.
void terminalFullRepaint(benchmark::State& state, ColourMode mode) {
  std::mt19937 rng(4);
  const TerminalFrame frame = randomFrame(rng);
  ScreenWriter writer(mode);
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    writer.invalidate();
    out.clear();
    writer.render(frame, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  reportBytes(state, bytes);
}
BENCHMARK_CAPTURE(terminalFullRepaint, colour16, ColourMode::Colour16);
BENCHMARK_CAPTURE(terminalFullRepaint, trueColour, ColourMode::TrueColour);

}  // namespace
}  // namespace vx

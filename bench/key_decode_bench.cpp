// Terminal input decoding throughput on what a session sends: bursts of typing with a few
// code page 437 glyphs, cursor and command keys, and long mouse drags reported as SGR
// motion. Read sizes: one small read per burst (a person typing), and the backend's full
// buffer (a paste, or a link that delivers input in lumps).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/terminal/key_decoder.h"

namespace {

std::string sessionInput() {
  std::string s;
  for (int round = 0; round < 200; ++round) {
    s += "The quick brown fox jumps over the lazy dog. ";
    s += "\xe2\x96\x91\xe2\x96\x92\xe2\x96\x93\xe2\x96\x88 caf\xc3\xa9 ";  // ░▒▓█ café
    s += "\x1b[A\x1b[B\x1b[C\x1b[D\x1b[1;5C\x1bOP\x1b[5~\x1b[1;5A\x1bs\x7f\r";
    const std::string row = std::to_string(round % 25 + 1);
    s += "\x1b[<0;1;" + row + "M";
    for (int column = 2; column <= 60; ++column) s += "\x1b[<32;" + std::to_string(column) + ";" + row + "M";
    s += "\x1b[<0;60;" + row + "m";
  }
  return s;
}

void BM_KeyDecodeSession(benchmark::State& state) {
  const std::string input = sessionInput();
  const auto readSize = static_cast<std::size_t>(state.range(0));
  std::vector<vx::InputEvent> events;
  events.reserve(input.size());
  std::uint64_t now = 0;
  for (auto _ : state) {
    vx::KeyDecoder decoder;
    events.clear();
    for (std::size_t at = 0; at < input.size(); at += readSize)
      decoder.feed(std::string_view(input).substr(at, readSize), ++now, events);
    benchmark::DoNotOptimize(events.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
  state.counters["events"] = static_cast<double>(events.size());
}
BENCHMARK(BM_KeyDecodeSession)->Arg(16)->Arg(4096);

}  // namespace

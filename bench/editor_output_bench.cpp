// Bytes the editor sends to the terminal per typed character and per cursor move, with
// the solid-space flicker and the status line included: the editor runs on the headless
// machine while every frame it shows goes through the terminal's screen writer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/headless/headless_platform.h"
#include "core/terminal/screen_writer.h"
#include "editor/editor.h"
#include "editor/startup.h"

namespace vx {
namespace {

class MeasuredPlatform : public HeadlessPlatform {
 public:
  MeasuredPlatform(KeyScript script, ColourMode mode) : HeadlessPlatform(std::move(script)), writer_(mode) {}
  std::size_t bytes = 0;

 protected:
  void present() override {
    HeadlessPlatform::present();
    TerminalFrame frame;
    frame.cells = display.memory;
    frame.cursorColumn = display.cursorColumn;
    frame.cursorRow = display.cursorRow;
    frame.shape = display.cursorShape;
    out_.clear();
    writer_.render(frame, out_);
    bytes += out_.size();
  }

 private:
  ScreenWriter writer_;
  std::string out_;
};

// Bytes sent for the whole run of a script (the title screen dismissed first).
std::size_t bytesFor(const std::string& keys, ColourMode mode) {
  auto parsed = parseKeyScript("<Esc>" + keys);
  MeasuredPlatform p(std::get<KeyScript>(std::move(parsed)), mode);
  p.files.homeDirectory = "/tmp";
  Editor e(p);
  try {
    runEditor(e);
  } catch (const ProgramExit&) {
  }
  return p.bytes;
}

void perKey(benchmark::State& state, const std::string& key, ColourMode mode) {
  constexpr int kKeys = 60;
  std::string many;
  for (int i = 0; i < kKeys; ++i) many += key;
  double perKeyBytes = 0;
  for (auto _ : state) {
    const std::size_t base = bytesFor("", mode);
    const std::size_t with = bytesFor(many, mode);
    perKeyBytes = static_cast<double>(with - base) / kKeys;
  }
  state.counters["bytes_per_key"] = perKeyBytes;
}

void BM_TypedCharacter16(benchmark::State& s) { perKey(s, "a", ColourMode::Colour16); }
void BM_TypedCharacterTrueColour(benchmark::State& s) { perKey(s, "a", ColourMode::TrueColour); }
void BM_CursorMove16(benchmark::State& s) { perKey(s, "<Right>", ColourMode::Colour16); }
void BM_CursorMoveDown16(benchmark::State& s) { perKey(s, "<Down><Up>", ColourMode::Colour16); }
BENCHMARK(BM_TypedCharacter16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedCharacterTrueColour)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMove16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMoveDown16)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

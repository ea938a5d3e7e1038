// Bytes the editor sends to the terminal per typed character, per cursor move and per
// step of a floating block, with the solid-space flicker and the status line included:
// the editor runs on the headless machine while every frame it shows goes through the
// terminal's screen writer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "core/drawing_platform.h"
#include "core/headless/headless_platform.h"
#include "core/terminal/screen_writer.h"
#include "display/ansi_terminal.h"
#include "display/layers.h"
#include "editor/edit_loop.h"
#include "editor/editor.h"
#include "editor/page_edit.h"
#include "editor/startup.h"
#include "formats/ansi_reader.h"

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

// Bytes sent for the whole run of a script (the title screen dismissed first); prepare
// may put a picture on the pages before the first key.
std::size_t bytesFor(const std::string& keys, ColourMode mode, const std::function<void(Editor&)>& prepare = {}) {
  auto parsed = parseKeyScript("<Esc>" + keys);
  MeasuredPlatform p(std::get<KeyScript>(std::move(parsed)), mode);
  p.files.homeDirectory = "/tmp";
  Editor e(p);
  try {
    if (!startEditor(e)) return p.bytes;
    if (prepare) prepare(e);
    runEditLoop(e);
  } catch (const ProgramExit&) {
  }
  return p.bytes;
}

// The bytes one more key costs: a run of many of them after the opening keys, against
// the opening keys alone; closing keys end both runs alike.
void perKey(benchmark::State& state, const std::string& key, ColourMode mode, const std::string& opening = "",
            const std::string& closing = "", const std::function<void(Editor&)>& prepare = {}) {
  constexpr int kKeys = 60;
  std::string many;
  for (int i = 0; i < kKeys; ++i) many += key;
  double perKeyBytes = 0;
  for (auto _ : state) {
    const std::size_t base = bytesFor(opening + closing, mode, prepare);
    const std::size_t with = bytesFor(opening + many + closing, mode, prepare);
    perKeyBytes = static_cast<double>(with - base) / kKeys;
  }
  state.counters["bytes_per_key"] = perKeyBytes;
}

// A page of varied characters in varied colours, as a picture has them: a block that
// floats over it changes nearly every cell it passes.
void busyPicture(Editor& e) {
  std::mt19937 random(13);
  Page page{};
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      setCellAt(page, column, row,
                makeCell(static_cast<std::uint8_t>(33 + random() % 90), static_cast<Attribute>(1 + random() % 127)));
  putPage(pageEdit(e), e.pages.currentPage, page);
}

// A corpus picture of box lines and text on plain colours, drawn as a load would.
void boardPicture(Editor& e) {
  std::ifstream in(std::filesystem::path(VX_CORPUS_DIR) / "Monopoly board.ans", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DrawingPlatform drawing;
  AnsiTerminal terminal;
  readAnsi(drawing.display.memory, terminal, AnsiReadSetup{},
           std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  putPage(pageEdit(e), e.pages.currentPage, drawing.display.memory);
}

// The 80 x 23 block of the whole editable area marked and moved: each step right
// redraws the floating block one column further over the picture.
constexpr char kMarkWholeAreaAndMove[] = "<Alt-B> <End><PgDn> M";

void BM_TypedCharacter16(benchmark::State& s) { perKey(s, "a", ColourMode::Colour16); }
void BM_TypedCharacterTrueColour(benchmark::State& s) { perKey(s, "a", ColourMode::TrueColour); }
void BM_CursorMove16(benchmark::State& s) { perKey(s, "<Right>", ColourMode::Colour16); }
void BM_CursorMoveDown16(benchmark::State& s) { perKey(s, "<Down><Up>", ColourMode::Colour16); }
BENCHMARK(BM_TypedCharacter16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedCharacterTrueColour)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMove16)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_FloatingBlockStep16(benchmark::State& s) {
  perKey(s, "<Right>", ColourMode::Colour16, kMarkWholeAreaAndMove, "<Esc>", busyPicture);
}
void BM_FloatingBlockStepTrueColour(benchmark::State& s) {
  perKey(s, "<Right>", ColourMode::TrueColour, kMarkWholeAreaAndMove, "<Esc>", busyPicture);
}
void BM_FloatingBlockStepOverAPicture16(benchmark::State& s) {
  perKey(s, "<Right>", ColourMode::Colour16, kMarkWholeAreaAndMove, "<Esc>", boardPicture);
}
BENCHMARK(BM_CursorMoveDown16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatingBlockStep16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatingBlockStepTrueColour)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatingBlockStepOverAPicture16)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

// Paint (Alt-P) over a whole blank page, the largest flood there is, and over a
// full-screen maze of drawn lines, whose winding corridors need the most seeds. Each
// run paints every open cell: the fill character alternates, so nothing is already done.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench/started_editor.h"
#include "editor/page_edit.h"
#include "editor/paint.h"
#include "tests/maze.h"

namespace vx {
namespace {

void paintRepeatedly(benchmark::State& state, const Page& start) {
  bench::StartedEditor s;
  Editor& e = *s.editor;
  putPage(pageEdit(e), 1, start);
  // The answers to the two questions, typed ahead: Both, then the fill character.
  std::array<Key, 2> answers{Key::plain('B'), Key::plain('@')};
  std::size_t next = 0;
  e.ui.keys.readKey = [&] { return answers[next++]; };
  e.ui.keys.keyAvailable = [&] { return next < answers.size(); };
  for (auto _ : state) {
    answers[1] = Key::plain(answers[1] == Key::plain('@') ? '#' : '@');
    next = 0;
    e.area.cursorColumn = e.area.cursorRow = 1;
    paint(e);
    benchmark::DoNotOptimize(e.pages.pages.front().data());
  }
}

Page blankPage() {
  Page page{};
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) setCellAt(page, column, row, makeCell(' ', 0x07));
  return page;
}

void BM_PaintBlankPage(benchmark::State& state) { paintRepeatedly(state, blankPage()); }
BENCHMARK(BM_PaintBlankPage)->Unit(benchmark::kMicrosecond);

void BM_PaintMaze(benchmark::State& state) { paintRepeatedly(state, test::mazePage(1)); }
BENCHMARK(BM_PaintMaze)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx

// The record operations that walk a full buffer inside one command: an undo and a
// move of recorded cells, over 16000 records.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "picture/animation_buffer.h"
#include "core/drawing_platform.h"
#include "editor/animator/cell_undo.h"
#include "editor/editor.h"

namespace {

constexpr int kRecords = 16000;

// Typing all over the pages: records 1..16000, every place of pages 1-8 several times.
void fillBuffer(vx::AnimationBuffer& b) {
  for (int n = 0; b.used < b.capacity; ++n) {
    const int column = n % 80 + 1, row = n / 80 % 25 + 1, page = n / 2000 % 8 + 1;
    vx::recordCell(b, vx::cellWhere(column, row, page), vx::makeCell(static_cast<std::uint8_t>('A' + n % 26), 0x07));
  }
}

void BM_UndoLastChange(benchmark::State& state) {
  vx::DrawingPlatform platform;
  vx::Editor e(platform);
  e.pages = vx::makePageStore(8, e.colours);
  e.animation = vx::makeAnimationBuffer(kRecords);
  e.animation.animationMode = true;
  fillBuffer(e.animation);
  const vx::AnimationBuffer full = e.animation;
  for (auto _ : state) {
    // The oldest record: the search, the deletion and the rebuild walk the whole buffer.
    vx::undoLastChange(e, 1, 1, 1);
    state.PauseTiming();
    std::copy(full.records.begin(), full.records.end(), e.animation.records.begin());
    e.animation.used = e.animation.limit = full.used;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoLastChange)->Unit(benchmark::kMicrosecond);

void BM_MoveRecordedArea(benchmark::State& state) {
  vx::AnimationBuffer b = vx::makeAnimationBuffer(kRecords);
  fillBuffer(b);
  for (auto _ : state) {
    vx::moveRecordedArea(b, 1, 1, 80, 25, -1, 1, 1);
    benchmark::DoNotOptimize(b.records.data());
  }
}
BENCHMARK(BM_MoveRecordedArea)->Unit(benchmark::kMicrosecond);

}  // namespace

// Undo and redo: one undo and one redo of a paint over a whole picture and of a global
// move (every cell changed, in Animator mode every record moved too), and what 10,000
// typed characters leave in the history, as runs along a row and one step each.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "core/headless/headless_platform.h"
#include "editor/editor.h"
#include "editor/edit_loop.h"
#include "editor/page_edit.h"
#include "editor/startup.h"
#include "editor/undo/history.h"
#include "tests/maze.h"

namespace vx {
namespace {

// The real editor, run command by command through its key loop.
struct LoopedEditor {
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Editor> editor;
  explicit LoopedEditor(bool animator) {
    platform = std::make_unique<HeadlessPlatform>(std::get<KeyScript>(parseKeyScript("<Esc>")));
    editor = std::make_unique<Editor>(*platform);
    if (!startEditor(*editor)) throw std::runtime_error("the editor did not start");
    editor->animation.animationMode = animator;
  }
  void run(const std::string& keys) {
    platform->continueWith(std::get<KeyScript>(parseKeyScript(keys)));
    try {
      runEditLoop(*editor);
    } catch (const ProgramExit&) {
    }
  }
  // The picture, recorded cell by cell in Animator mode, as a fresh history's start.
  void draw(const Page& picture) {
    Editor& e = *editor;
    const PageEdit edit = pageEdit(e);
    for (int row = 1; row <= kRows; ++row)
      for (int column = 1; column <= kColumns; ++column)
        putCell(edit, column, row, cellAt(picture, column, row), Recording::Always);
    startHistory(e);
  }
};

// A picture of letters in every cell: a paint floods over all of it.
Page lettersPage() {
  Page page{};
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      setCellAt(page, column, row, makeCell(static_cast<std::uint8_t>('a' + (row + column) % 26), 0x07));
  return page;
}

void undoAndRedo(benchmark::State& state, bool animator, const Page& picture, const std::string& command) {
  LoopedEditor looped(animator);
  looped.run("");
  looped.draw(picture);
  looped.run(command);
  Editor& e = *looped.editor;
  if (e.history.done != 1) {
    state.SkipWithError("the command made no step");
    return;
  }
  for (auto _ : state) {
    undoStep(e);
    redoStep(e);
  }
  state.counters["step bytes"] = static_cast<double>(e.history.bytes);
}

void BM_UndoRedoPaint(benchmark::State& state) { undoAndRedo(state, false, lettersPage(), "<Alt-P>B*"); }
BENCHMARK(BM_UndoRedoPaint)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoGlobalMove(benchmark::State& state) {
  undoAndRedo(state, false, test::mazePage(1), "<Alt-G>M<Right><Down><Enter>");
}
BENCHMARK(BM_UndoRedoGlobalMove)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoGlobalMoveAnimator(benchmark::State& state) {
  undoAndRedo(state, true, test::mazePage(1), "<Alt-G>M<Right><Down><Enter>");
}
BENCHMARK(BM_UndoRedoGlobalMoveAnimator)->Unit(benchmark::kMicrosecond);

// 10,000 characters typed in lines of 40 over the first 20 rows, again and again:
// `between` follows each one (nothing: a run of 40 is one step; a move away and back:
// each character is a step of its own).
void typedCharacters(benchmark::State& state, const std::string& between) {
  constexpr int kTyped = 10000, kLine = 40, kLines = 20;
  std::string keys;
  for (int n = 0; n < kTyped; ++n) {
    keys += std::string(1, static_cast<char>('a' + n % 26)) + between;
    if ((n + 1) % kLine == 0) keys += (n + 1) / kLine % kLines == 0 ? "<Ctrl-PgUp>" : "<Enter>";
  }
  for (auto _ : state) {
    LoopedEditor looped(state.range(0) != 0);
    looped.run(keys);
    const History& h = looped.editor->history;
    state.counters["steps"] = static_cast<double>(h.steps.size());
    state.counters["bytes"] = static_cast<double>(h.bytes);
    state.counters["bytes per character"] = static_cast<double>(h.bytes) / kTyped;
  }
}

void BM_HistoryOfTypedRuns(benchmark::State& state) { typedCharacters(state, ""); }
BENCHMARK(BM_HistoryOfTypedRuns)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HistoryOfTypedSteps(benchmark::State& state) { typedCharacters(state, "<Left><Right>"); }
BENCHMARK(BM_HistoryOfTypedSteps)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

// Undo and redo of every edit. The edit loop marks the command boundaries; the history
// measures what each command changed against its own copy of the state after the last
// step (the pages, the recording, the slot texts) and keeps only the difference: the
// cells that changed, the records replaced, the cursor before and after. Commands
// themselves know nothing of it.
//
// One step is one command as the user sees it. A run of characters typed one after the
// other on one row, the cursor never moved in between, is one step. Cursor positions
// recorded in Animator mode without any other change are no step of their own: they
// go with the next one, and an undo drops them.
//
// A new history starts, the old steps forgotten, whenever Animator mode is entered or
// left (also by a load that turns it on or off): steps of one mode cannot keep the
// recording of the other in step. Loads, clears and every other command are steps.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "picture/animation_record.h"
#include "core/cell.h"
#include "picture/page_store.h"
#include "editor/undo/page_changes.h"
#include "editor/undo/recording_splice.h"

namespace vx {

struct Editor;

// The history holds at most this much; the oldest steps go first.
constexpr std::size_t kHistoryBytes = std::size_t{64} << 20;

struct CursorPlace {
  std::uint8_t column = 1, row = 1, page = 1;
  bool operator==(const CursorPlace&) const = default;
};

struct SlotTextsChange {
  SlotTexts markersBefore, includesBefore, markersAfter, includesAfter;
};

struct HistoryStep {
  std::vector<CellChange> cells;
  RecordSplice recording;
  std::unique_ptr<SlotTextsChange> slotTexts;  // only when a dialog changed them
  CursorPlace before, after;
};

// What the last step left: every later change is measured against it.
struct HistoryBase {
  std::vector<Page> pages;
  std::vector<AnimationRecord> records;
  std::uint32_t limit = 0;
  SlotTexts markerComments, includeNames;
  bool animationMode = false;
};

struct History {
  std::deque<HistoryStep> steps;  // oldest first
  std::size_t done = 0;           // steps[0, done) can be undone, the rest redone
  std::size_t bytes = 0;          // what the steps hold
  std::size_t byteLimit = kHistoryBytes;
  bool started = false;
  HistoryBase base;
  std::vector<AnimationRecord> scratch;  // the recording as it is now, while measured
  // Each page as last saved (or cleared), to tell when an undo or redo comes back to it.
  std::vector<Page> savedPages;
  std::array<bool, kMaxPages> savedKnown{};
  // The command in progress.
  CursorPlace before;
  bool typing = false;      // a run of typed characters is open
  CursorPlace typingNext;   // where the run's next character goes
};

// Forgets every step; the state now is where the new history begins.
void startHistory(Editor& e);

// A command other than typing a character is about to run (a key or a mouse event):
// an open typing run becomes its step.
void beforeCommand(Editor& e);
// A character is about to be typed: it goes on the open run when the cursor stands
// where the run left it, or starts a new one.
void beforeTyping(Editor& e);
// The key or mouse event has been handled: what it changed becomes a step (a typing
// run stays open).
void afterCommand(Editor& e);

// Ctrl-Z and the redo key: the pages, the recording, the cursor and the current page go
// back to before the last step, or forward to after the next one, and are shown.
// False (and nothing changes) when there is no such step.
bool undoStep(Editor& e);
bool redoStep(Editor& e);

// The memory a step takes, its bookkeeping included.
std::size_t stepBytes(const HistoryStep& step);

}  // namespace vx

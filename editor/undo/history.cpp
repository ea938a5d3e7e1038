#include "editor/undo/history.h"

#include <algorithm>
#include <cstring>

#include "picture/animation_buffer.h"
#include "display/layers.h"
#include "editor/animator/usage_display.h"
#include "editor/editor.h"
#include "editor/page_edit.h"

namespace vx {
namespace {

CursorPlace cursorNow(const Editor& e) {
  return {static_cast<std::uint8_t>(e.area.cursorColumn), static_cast<std::uint8_t>(e.area.cursorRow),
          static_cast<std::uint8_t>(e.pages.currentPage)};
}

bool samePage(const Page& a, const Page& b) { return std::memcmp(a.data(), b.data(), kPageBytes) == 0; }

// A page marked saved is what its file (or a clear) holds: that is the state an undo or
// redo may come back to.
void rememberSavedPages(Editor& e) {
  History& h = e.history;
  h.savedPages.resize(e.pages.pages.size());
  for (std::size_t n = 0; n < e.pages.pages.size(); ++n) {
    if (!e.pages.pageSaved[n]) continue;
    if (!h.savedKnown[n] || !samePage(h.savedPages[n], e.pages.pages[n])) h.savedPages[n] = e.pages.pages[n];
    h.savedKnown[n] = true;
  }
}

void takeBase(Editor& e) {
  HistoryBase& base = e.history.base;
  base.pages = e.pages.pages;
  readRecording(e.animation, base.records);
  base.limit = e.animation.limit;
  base.markerComments = e.animation.markerComments;
  base.includeNames = e.animation.includeNames;
  base.animationMode = e.animation.animationMode;
}

bool slotTextsChanged(const Editor& e) {
  const HistoryBase& base = e.history.base;
  return base.markerComments != e.animation.markerComments || base.includeNames != e.animation.includeNames;
}

void dropStepsFrom(History& h, std::size_t first) {
  for (std::size_t i = first; i < h.steps.size(); ++i) h.bytes -= stepBytes(h.steps[i]);
  h.steps.erase(h.steps.begin() + static_cast<std::ptrdiff_t>(first), h.steps.end());
}

void pushStep(History& h, HistoryStep step) {
  dropStepsFrom(h, h.done);
  h.bytes += stepBytes(step);
  h.steps.push_back(std::move(step));
  // The newest step always stays, however large: the command just done can be undone.
  while (h.bytes > h.byteLimit && h.steps.size() > 1) {
    h.bytes -= stepBytes(h.steps.front());
    h.steps.pop_front();
  }
  h.done = h.steps.size();
}

// What changed since the base becomes a step, and the state now the new base.
void closeStep(Editor& e) {
  History& h = e.history;
  h.typing = false;
  if (!h.started || e.animation.animationMode != h.base.animationMode ||
      e.pages.pages.size() != h.base.pages.size()) {
    startHistory(e);
    return;
  }
  rememberSavedPages(e);
  HistoryStep step;
  collectPageChanges(h.base.pages, e.pages.pages, step.cells);
  readRecording(e.animation, h.scratch);
  step.recording = spliceBetween(h.base.records, h.base.limit, h.scratch, e.animation.limit);
  const bool slots = slotTextsChanged(e);
  // Cursor positions alone wait for the next step; an undo drops them.
  if (step.cells.empty() && !slots && step.recording.onlyMovements()) return;
  step.cells.shrink_to_fit();
  step.before = h.before;
  step.after = cursorNow(e);
  if (slots) {
    step.slotTexts = std::make_unique<SlotTextsChange>(SlotTextsChange{
        h.base.markerComments, h.base.includeNames, e.animation.markerComments, e.animation.includeNames});
    h.base.markerComments = e.animation.markerComments;
    h.base.includeNames = e.animation.includeNames;
  }
  applyPageChanges(step.cells, Direction::Forward, h.base.pages);
  std::swap(h.base.records, h.scratch);
  h.base.limit = e.animation.limit;
  pushStep(h, std::move(step));
  h.before = cursorNow(e);
}

// The editor takes the base as it now stands: the pages, the recording, the cursor.
bool putBase(Editor& e, const HistoryStep& step, CursorPlace place) {
  History& h = e.history;
  if (!writeRecording(e.animation, h.base.records, h.base.limit)) return false;
  putAllPages(pageEdit(e), h.base.pages);
  e.animation.markerComments = h.base.markerComments;
  e.animation.includeNames = h.base.includeNames;
  // A page the step touched is saved exactly when it is back to what was saved.
  for (const CellChange& c : step.cells) {
    const auto n = static_cast<std::size_t>(changePage(c) - 1);
    e.pages.pageSaved[n] = h.savedKnown[n] && samePage(h.savedPages[n], e.pages.pages[n]);
  }
  selectPage(e.pages, place.page);
  e.area.cursorColumn = place.column;
  e.area.cursorRow = place.row;
  // The cursor jumped: draw mode starts afresh in the next cell entered and draws
  // nothing where the cursor now stands.
  e.loop.lastKeyWasArrow = false;
  e.loop.lastMove = Move::None;
  h.before = place;
  // Restore Current Line and the recording's undo point start from here: neither may
  // bring back what the undo took away.
  snapshotPages(e.pages, true);
  if (e.animation.animationMode) takeSnapshot(e.animation);
  e.ui.statusDirty = true;
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  if (e.animation.animationMode) showUsage(e);
  return true;
}

bool moveThroughHistory(Editor& e, Direction direction) {
  History& h = e.history;
  if (!h.started) return false;
  const bool back = direction == Direction::Back;
  if (back ? h.done == 0 : h.done == h.steps.size()) return false;
  // Cursor positions recorded since the last step go: the base has none of them.
  const HistoryStep& step = h.steps[back ? h.done - 1 : h.done];
  applyPageChanges(step.cells, direction, h.base.pages);
  h.base.limit = applySplice(step.recording, direction, h.base.records);
  if (step.slotTexts) {
    h.base.markerComments = back ? step.slotTexts->markersBefore : step.slotTexts->markersAfter;
    h.base.includeNames = back ? step.slotTexts->includesBefore : step.slotTexts->includesAfter;
  }
  if (!putBase(e, step, back ? step.before : step.after)) {
    // The recording no longer fits the buffer: the history starts again from here.
    startHistory(e);
    return false;
  }
  h.done = back ? h.done - 1 : h.done + 1;
  return true;
}

}  // namespace

void startHistory(Editor& e) {
  History& h = e.history;
  h.steps.clear();
  h.done = 0;
  h.bytes = 0;
  h.started = true;
  h.typing = false;
  h.savedKnown = {};
  takeBase(e);
  rememberSavedPages(e);
  h.before = cursorNow(e);
}

void beforeCommand(Editor& e) {
  History& h = e.history;
  if (h.typing) closeStep(e);
  h.before = cursorNow(e);
}

void beforeTyping(Editor& e) {
  History& h = e.history;
  const CursorPlace now = cursorNow(e);
  if (h.typing && now == h.typingNext && now.row == h.before.row) return;
  if (h.typing) closeStep(e);
  h.before = now;
  h.typing = true;
}

void afterCommand(Editor& e) {
  History& h = e.history;
  if (h.typing) {
    h.typingNext = cursorNow(e);
    return;
  }
  closeStep(e);
}

bool undoStep(Editor& e) { return moveThroughHistory(e, Direction::Back); }

bool redoStep(Editor& e) { return moveThroughHistory(e, Direction::Forward); }

std::size_t stepBytes(const HistoryStep& step) {
  const std::size_t records = step.recording.removed.capacity() + step.recording.inserted.capacity();
  std::size_t bytes = sizeof step + step.cells.capacity() * sizeof(CellChange) + records * sizeof(AnimationRecord);
  if (step.slotTexts) {
    bytes += sizeof(SlotTextsChange);
    for (const SlotTexts* texts : {&step.slotTexts->markersBefore, &step.slotTexts->includesBefore,
                                   &step.slotTexts->markersAfter, &step.slotTexts->includesAfter})
      for (const std::string& text : *texts) bytes += text.capacity();
  }
  return bytes;
}

}  // namespace vx

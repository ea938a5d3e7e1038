#include "animation/playback.h"

#include <algorithm>
#include <array>

#include "core/platform.h"
#include "picture/layer_rule.h"
#include "picture/record_apply.h"

namespace vx {
namespace {

// One delay turn lasts 10 microseconds, so speed 1 holds each drawn cell for 1 ms and
// speed 255 for a quarter of a second. The delay sleeps rather than spins: it costs no
// processor time, and the terminal shows each cell as it is drawn, since the display
// goes out at every wait.
constexpr int kDelayTurnsPerMs = 100;

void runDelay(Platform& p, int turns) { p.delay(turns / kDelayTurnsPerMs); }

}  // namespace

void clearForReplay(PageStore& pages, const Colours& colours, const ReplayView& view) {
  clearAllPages(pages, colours);
  const int bytes = std::clamp(view.editableBytes, 0, kPageBytes);
  if (pages.pageCount > 0) std::copy_n(pageImage(pages, 1).begin(), bytes, view.target.begin());
}

void playRecords(Platform& platform, const AnimationBuffer& buffer, int count, PageStore& pages,
                 const ReplayView& view, const ReplayCommandHandler& handleCommand, int first) {
  RecordedPages recorded(pages);
  const int pageCount = recorded.pageCount();
  count = std::min<int>(count, static_cast<int>(buffer.records.size()));
  first = std::max(first, 1);
  if (count < first || pageCount <= 0) return;

  const int current = std::clamp(pages.currentPage, 1, pageCount);
  const bool layered = pages.layersShown;
  const int editable = std::clamp(view.editableBytes, 0, kPageBytes);
  std::uint8_t* const target = view.target.data();
  int delayTurns = std::clamp(view.speed, 0, kMaxReplaySpeed) * kDelayTurnsPerSpeed;

  const AnimationRecord* record = buffer.records.data() + (first - 1);
  for (const AnimationRecord* const end = buffer.records.data() + count; record != end; ++record) {
    const std::uint16_t where = record->where, what = record->what;
    if ((where & kCommandRecordBit) != 0) {
      if (handleCommand) handleCommand(where, what);
      continue;
    }
    const RecordPlace place = recorded.apply(where, what);
    if (!place.valid) continue;
    const int o = place.offset;
    // Pages in front of the current one change only themselves.
    if (o >= editable || place.page < current) continue;

    if (what != 0) {
      // Without layers the current page's own cell shows.
      const auto cellOf = [&](int n) { return recorded.cellAt(n, o); };
      const Cell shown = cellOf(layered ? shownLayer(current, pageCount, cellOf) : current);
      target[o] = cellCharacter(shown);
      target[o + 1] = cellAttribute(shown);
      if (delayTurns > 0) {
        runDelay(platform, delayTurns);
        if (platform.keyWaiting()) {
          platform.readKey();  // hurried: the key only ends the delays
          delayTurns = 0;
        }
      }
    } else if (delayTurns > 0) {
      // A movement record shows where the cursor stood, in the cell's own colour.
      const std::uint8_t character = target[o];
      target[o] = kMovementMark;
      runDelay(platform, delayTurns);
      target[o] = character;
    }
  }
}

}  // namespace vx

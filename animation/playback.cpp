#include "animation/playback.h"

#include <algorithm>
#include <array>

#include "core/platform.h"

namespace vx {
namespace {

// One delay turn lasts 10 microseconds, so speed 1 holds each drawn cell for 1 ms and
// speed 255 for a quarter of a second. The delay sleeps rather than spins: it costs no
// processor time, and the terminal shows each cell as it is drawn, since the display
// goes out at every wait.
constexpr int kDelayTurnsPerMs = 100;

void runDelay(Platform& p, int turns) { p.delay(turns / kDelayTurnsPerMs); }

// A cell record's place split once, for the checks and the stores.
struct Place {
  int page;    // 1-based
  int offset;  // byte offset inside a Page
  bool valid;
};

Place placeOf(std::uint16_t where, int pageCount) {
  const int column = whereColumn(where), row = whereRow(where), page = wherePage(where);
  return {page, cellOffset(column, row), column <= kColumns && row <= kRows && page <= pageCount};
}

}  // namespace

void clearForReplay(PageStore& pages, const Colours& colours, const ReplayView& view) {
  clearAllPages(pages, colours);
  const int bytes = std::clamp(view.editableBytes, 0, kPageBytes);
  if (pages.pageCount > 0) std::copy_n(pageImage(pages, 1).begin(), bytes, view.target.begin());
  pages.behindImageFor = kBehindImageStale;
}

void playRecords(Platform& platform, const AnimationBuffer& buffer, int count, PageStore& pages,
                 const ReplayView& view, const ReplayCommandHandler& handleCommand, int first) {
  const int pageCount = std::min<int>(pages.pageCount, static_cast<int>(pages.pages.size()));
  count = std::min<int>(count, static_cast<int>(buffer.records.size()));
  first = std::max(first, 1);
  if (count < first || pageCount <= 0) return;

  // The page table, kept local: the loop below stores through it for every record.
  std::array<std::uint8_t*, kMaxPages> page{};
  for (int n = 1; n <= pageCount; ++n) page[static_cast<std::size_t>(n - 1)] = pageImage(pages, n).data();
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
    const Place place = placeOf(where, pageCount);
    if (!place.valid) continue;
    const int o = place.offset;
    if (what != 0) {
      std::uint8_t* cell = page[static_cast<std::size_t>(place.page - 1)] + o;
      cell[0] = static_cast<std::uint8_t>(what);
      cell[1] = static_cast<std::uint8_t>(what >> 8);
    }
    // Pages in front of the current one change only themselves.
    if (o >= editable || place.page < current) continue;

    if (what != 0) {
      // The layer rule: the first cell that is not empty from the current page back,
      // else the last page's cell; without layers the current page's own.
      const std::uint8_t* shown = page[static_cast<std::size_t>(current - 1)] + o;
      if (layered) {
        int n = current;
        while (n < pageCount && isEmptyCell(shown[0], shown[1])) shown = page[static_cast<std::size_t>(n++)] + o;
      }
      target[o] = shown[0];
      target[o + 1] = shown[1];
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

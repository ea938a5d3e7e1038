// Playback: the records of a recording turned back into pages and into a picture.
// Both programs play through playRecords; what differs between them (where the picture
// goes, how fast, what a pause or an include does) comes in as the view and the command
// handler, so the record loop itself exists once.
#pragma once
#include <cstdint>
#include <functional>

#include "picture/animation_record.h"
#include "core/cell.h"
#include "picture/page_store.h"

namespace vx {

class Platform;

constexpr int kMaxReplaySpeed = 255;
// Each unit of speed is this many turns of the delay after every drawn cell record.
constexpr int kDelayTurnsPerSpeed = 100;
// A movement record is shown as this character for one delay.
constexpr std::uint8_t kMovementMark = 95;

// Where one replay draws and how fast.
struct ReplayView {
  Page& target;        // display memory, or the editor's off-screen copy of it
  int editableBytes;   // cells at or beyond this offset are stored in their page, not drawn
  int speed = 0;       // 0: no delay; 1-255: speed x 100 delay turns after each drawn cell
};

// Carries out one command record (a pause, a marker, an include, the view stop).
using ReplayCommandHandler = std::function<void(std::uint16_t where, std::uint16_t what)>;

// Every page blank (erase cells in the colours) and page 1 onto the target's editable
// area: the start of a replay from the beginning.
void clearForReplay(PageStore& pages, const Colours& colours, const ReplayView& view);

// Plays records 1..count (count <= 0 plays nothing) in array order: each cell record's
// value goes into its page and, when the page is the current one or behind it, the cell
// the layers then show goes onto the target. A record that names no cell of the pages
// (a page, row or column the pages do not have) is passed over. With a delay running, a
// waiting key is read and dropped and the rest of the replay runs without delay.
// first > 1 starts later, on top of the pages and the picture as they are.
void playRecords(Platform& platform, const AnimationBuffer& buffer, int count, PageStore& pages,
                 const ReplayView& view, const ReplayCommandHandler& handleCommand, int first = 1);

}  // namespace vx

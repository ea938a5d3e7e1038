#include "editor/animator/limit_adjuster.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "picture/animation_buffer.h"
#include "core/bios.h"
#include "core/pc_keys.h"
#include "core/scoped_value.h"
#include "core/text_screen.h"
#include "display/console.h"
#include "display/layers.h"
#include "editor/animator/editor_playback.h"
#include "editor/animator/slot_dialogs.h"
#include "editor/animator/slot_list.h"
#include "editor/animator/undo_point.h"
#include "editor/animator/usage_display.h"
#include "editor/edit_loop.h"
#include "editor/editor.h"
#include "editor/page_edit.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"

namespace vx {
namespace {

constexpr int kCounterColumn = 68;
// Records a page key moves; a target further than this away is reached by a jump.
constexpr int kPageStep = 100;
constexpr int kWalkLimit = 99;
// The mouse is a relative control here: it is put back on this cell after every move,
// and how far it went from it is how far the target moves.
constexpr int kMouseHomeColumn = 40, kMouseHomeRow = 12;
// What Down shows where no earlier change of the cell is left: a white space.
constexpr std::uint16_t kNoChangeCell = 0x0F20;
constexpr char kUpDownArrows[] = "\x18\x19";

struct Adjuster {
  Editor& e;
  AnimationBuffer& b;
  int target = 0;
  int shown = 0;          // the limit the picture on the screen shows
  bool refreshPending = false;
};

void showPrompt(Editor& e) {
  const std::string prompt = std::string("Adjust Limit - ~") + kUpDownArrows +
                             "~ ~PgUp~ ~PgDn~ ~Home~ ~End~ - mar~K~er - [~ENTER~] or [~ESC~]";
  if (e.area.fullScreenEditing) {
    showMessage(e.ui, prompt, true, kMessageRow);
    return;
  }
  Display& d = e.platform.display;
  d.textAttribute = e.ui.scheme[slot::AnimatorStatus];
  consoleGoto(d, 1, kMessageRow);
  consoleClearToEol(d);
  writeMarked(e.ui, prompt);
}

void clearCounter(Editor& e) {
  Display& d = e.platform.display;
  d.textAttribute = e.ui.scheme[slot::MessageText];
  consoleGoto(d, kCounterColumn, kMessageRow);
  consoleClearToEol(d);
}

void showCounter(Editor& e) {
  clearCounter(e);
  consoleWrite(e.platform, recordCountText(e.animation.used) + " (" + recordCountText(e.animation.limit) + ")");
}

// The cell goes into its page, and the place shows what the layers now make of it.
void storeCell(Editor& e, std::uint16_t where, std::uint16_t cell) {
  const AnimationRecord record{where, cell};
  applyRecords(pageEdit(e), std::span(&record, 1));
}

// One record forward: the change it made appears.
void stepForward(Adjuster& a) {
  if (a.b.limit >= a.b.used) return;
  ++a.b.limit;
  const AnimationRecord r = a.b.record(a.b.limit);
  if (isCellRecord(r) && !isMovementRecord(r)) storeCell(a.e, r.where, r.what);
}

// One record back: the cell shows its change before this one.
void stepBack(Adjuster& a) {
  if (a.b.limit == 0) return;
  const AnimationRecord r = a.b.record(a.b.limit);
  --a.b.limit;
  if (!isCellRecord(r)) return;
  const int k = findLastChange(a.b, r.where);
  storeCell(a.e, r.where, k == 0 ? kNoChangeCell : a.b.record(k).what);
}

void pageForward(Adjuster& a) {
  if (a.b.limit >= a.b.used) return;
  a.b.limit = std::min(a.b.limit + kPageStep, a.b.used);
  a.refreshPending = true;
}

void pageBack(Adjuster& a) {
  if (a.b.limit == 0) return;
  a.b.limit = std::max(a.b.limit - kPageStep, 0);
  a.refreshPending = true;
}

void moveByScanCode(Adjuster& a, std::uint8_t scanCode) {
  switch (scanCode) {
    case scan::Up: stepForward(a); break;
    case scan::Down: stepBack(a); break;
    case scan::Home:
      a.b.limit = 0;
      a.refreshPending = true;
      break;
    case scan::End:
      a.b.limit = a.b.used;
      a.refreshPending = true;
      break;
    case scan::PgUp: pageForward(a); break;
    case scan::PgDn: pageBack(a); break;
    default: break;
  }
}

// The picture catches up with a limit that moved by more than single steps: forward
// moves draw only the new records over it, backward ones replay from the start.
void refresh(Adjuster& a) {
  Editor& e = a.e;
  if (!e.area.fullScreenEditing) clearCounter(e);
  // Messages as in full-screen editing: the replay's closing clear of the message line
  // then leaves the prompt standing.
  {
    const ScopedValue overPicture(e.ui.popUpMessages, true);
    e.animation.replaySpeed = -1;
    if (a.shown > a.b.limit) silentReplay(e, a.b.limit, true);
    else if (a.shown < a.b.limit) silentReplayOnTop(e, a.shown + 1, a.b.limit);
  }
  a.refreshPending = false;
}

// The limit adjuster's marker choice: the target becomes a marker's place.
void chooseMarker(Adjuster& a) {
  Editor& e = a.e;
  e.keys.helpContext = help::LimitMarkerChoice;
  const DialogWindow window = openDialogWindow(e.ui, kMarkerDialogArea);
  listSlots(e, command::Marker);
  const int slot = askSlot(e, "Set limit to", command::Marker);
  if (slot != kNoSlot) {
    const int n = slotPositions(a.b, command::Marker)[static_cast<std::size_t>(slot)];
    if (n < 0) {
      beep(e.platform);
    } else {
      a.target = n;
      a.refreshPending = true;
    }
  }
  closeDialogWindow(e.ui, window);
}

// A mouse move: the distance from the home cell, across first, else down.
void followMouse(Adjuster& a) {
  const MouseInput& m = a.e.ui.mouse;
  if (m.column != kMouseHomeColumn) a.target += m.column - kMouseHomeColumn;
  else if (m.row != kMouseHomeRow) a.target += m.row - kMouseHomeRow;
  setMousePosition(a.e.ui, kMouseHomeColumn, kMouseHomeRow);
  a.target = std::clamp(a.target, 0, static_cast<int>(a.b.used));
}

struct Input {
  Key key;  // letters upper-cased
  bool mouse = false;
};

// Waits while the limit is where the target is; while it walks, only looks.
Input nextInput(Adjuster& a) {
  Editor& e = a.e;
  Input in;
  bool keyWaiting = false;
  if (a.target == a.b.limit) {
    in.mouse = waitMouseOrKey(e.ui);
    keyWaiting = !in.mouse;
  } else {
    keyWaiting = e.ui.keys.keyAvailable();
    if (!keyWaiting) {
      pollMouse(e.ui);
      in.mouse = mouseMoved(e.ui);
    }
  }
  if (keyWaiting) {
    in.key = e.ui.keys.readKey();
    if (in.key.code >= 'a' && in.key.code <= 'z') in.key.code = static_cast<std::uint8_t>(in.key.code - 'a' + 'A');
  }
  return in;
}

}  // namespace

void limitAdjuster(Editor& e, bool& replayAfter) {
  AnimationBuffer& b = e.animation;
  const int cursorColumn = e.area.cursorColumn, cursorRow = e.area.cursorRow;
  const int oldLimit = b.limit;
  closeGap(b);
  showPrompt(e);
  cursorHidden(e.platform.display);
  setMousePosition(e.ui, kMouseHomeColumn, kMouseHomeRow);
  Adjuster a{e, b, b.limit, b.limit};

  Input in;
  do {
    e.keys.helpContext = help::LimitAdjuster;
    if (a.refreshPending) refresh(a);
    if (!e.area.fullScreenEditing) showCounter(e);
    a.shown = b.limit;
    e.ui.message.choiceText = "~F~irst ~L~ast mar~K~ers ~ENTER~ ~ESC~";

    in = nextInput(a);
    if (!in.key.isNone()) a.target = b.limit;
    if (in.mouse) followMouse(a);

    if (in.key == Key::plain('F') && b.limit > 0) {
      a.target = 0;
      a.refreshPending = true;
    } else if (in.key == Key::plain('L') && b.limit < b.used) {
      a.target = b.used;
      a.refreshPending = true;
    } else if (in.key == Key::plain('K')) {
      chooseMarker(a);
    }
    if (a.target == b.limit && !in.key.isExtended()) continue;

    const int delta = a.target - b.limit;
    if (std::abs(delta) > kWalkLimit) {
      // Far away: one page step short of the target, then the page step that lands on it.
      if (delta > 0) {
        b.limit = a.target - kPageStep;
        pageForward(a);
      } else {
        b.limit = a.target + kPageStep;
        pageBack(a);
      }
    } else if (delta > 0) {
      stepForward(a);
    } else if (delta < 0) {
      stepBack(a);
    } else {
      // The limit is at the target: only an extended key comes this far.
      moveByScanCode(a, in.key.scan);
      a.target = b.limit;
      in.key = Key::none();
    }
  } while (in.key != Key::plain(kEnter) && in.key != Key::plain(kEsc));

  if (in.key == Key::plain(kEsc)) {
    b.limit = oldLimit;
    replayAfter = true;
  }
  openGapAndSnapshot(e);
  rebuildBehindImage(e.pages, e.colours);
  if (e.area.fullScreenEditing) {
    // The prompt's box goes, and the picture under it is the one at the limit now.
    closePopup(e.ui);
    refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  }
  e.ui.statusDirty = true;
  moveCursor(e, cursorColumn, cursorRow);
}

}  // namespace vx

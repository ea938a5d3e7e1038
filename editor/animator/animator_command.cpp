/*
 * Runs the Animator command: outside animation mode it scans the screen to start a recording,
 * inside it offers the options menu. Both work on the shared e.animation, whose used and limit are
 * emptied on entering and on leaving the mode. A dialog can ask through replayAfter for a silent
 * replay up to the limit, which brings pages and picture back in step with the recording.
 */
#include "editor/animator/animator_command.h"

#include <string>

#include "picture/animation_buffer.h"
#include "display/console.h"
#include "display/layers.h"
#include "editor/animator/editor_playback.h"
#include "editor/animator/entry_scan.h"
#include "editor/animator/limit_adjuster.h"
#include "editor/animator/pause_options.h"
#include "editor/animator/slot_dialogs.h"
#include "editor/animator/undo_point.h"
#include "editor/editor.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

constexpr ScanRect kWholeScreen{1, 1, kColumns, kRows};

void enterAnimatorMode(Editor& e) {
  AnimationBuffer& b = e.animation;
  if (b.capacity == 0) {
    e.ui.message.pendingMessage = "Not enough memory for Animation mode to operate.";
    beep(e.platform);
    return;
  }
  // Cleared before the scan, so when entryScan answers false the mode stays off and the earlier
  // recording is no longer kept.
  b.used = b.limit = 0;
  b.animationMode = entryScan(e, kWholeScreen);
  clearMessageLine(e.ui);
  if (!b.animationMode) return;
  e.ui.statusDirty = true;
  // The undo point from here on: a recording of an earlier Animator session must never
  // come back through Restore Current Line.
  takeUndoPoint(e);
}

void toggleMovements(Editor& e) {
  AnimationBuffer& b = e.animation;
  b.storeMovements = !b.storeMovements;
  e.ui.message.pendingMessage = b.storeMovements ? "Cursor movements are stored." : "Cursor movements are not stored.";
}

void backToNormal(Editor& e) {
  // A refusal returns before anything has changed. On consent the pending replay is cancelled
  // along with the recording it would have played.
  if (!askAnimationLost(e.ui, "Convert to ~NORMAL~ Ansi")) return;
  AnimationBuffer& b = e.animation;
  b.animationMode = false;
  b.used = b.limit = 0;
  b.replayPending = false;
}

void rescan(Editor& e) {
  // A scan that answers false gets no message here, and the mode stays as it was.
  if (entryScan(e, kWholeScreen)) e.ui.message.pendingMessage = "Rescan Complete.";
}

void animatorOptions(Editor& e) {
  e.keys.helpContext = help::AnimatorOptions;
  e.ui.statusDirty = true;
  // Passed to the I, L, K and P dialogs, which may set it; after the other choices it is still
  // false and no replay follows.
  bool replayAfter = false;
  // Each letter in the key list needs its case below; Esc falls to default and changes nothing.
  switch (askChoice(e.ui, "Animator Options: ~I~nclude ~L~imit mar~K~er ~M~ovement ~N~ormal ~R~escan ~P~ause or [~ESC~]",
                    "ILKMNRP\x1b")) {
    case 'I': slotDialog(e, command::Include, replayAfter); break;
    case 'L': limitAdjuster(e, replayAfter); break;
    case 'K': slotDialog(e, command::Marker, replayAfter); break;
    case 'M': toggleMovements(e); break;
    case 'N': backToNormal(e); break;
    case 'R': rescan(e); break;
    case 'P': pauseOptions(e, replayAfter); break;
    default: break;
  }
  if (!replayAfter) return;
  // The screen shows another moment than the limit: the pages and the picture are
  // rebuilt for the limit.
  e.animation.replaySpeed = -1;
  // The replay comes first, since the image behind is composed from the pages, and the undo point
  // last, so that it is taken from the rebuilt state.
  silentReplay(e, e.animation.limit, true);
  rebuildBehindImage(e.pages, e.colours);
  takeUndoPoint(e);
}

}  // namespace

void animatorCommand(Editor& e) {
  if (e.animation.animationMode) animatorOptions(e);
  else enterAnimatorMode(e);
}

}  // namespace vx

/*
 * Runs the recording through playRecords onto the editor's pages, drawing either straight on the
 * screen or into a copy shown at the end. The replay variants all end in replayRecords, which
 * takes its speed from the recording's replaySpeed. redrawCommand does not replay by itself: it
 * sets replayPending and the speed, and replayIfPending later carries the request out and puts the
 * speed back to 0, so a chosen speed serves one replay.
 */
#include "editor/animator/editor_playback.h"

#include <algorithm>
#include <vector>

#include "animation/pauses.h"
#include "animation/playback.h"
#include "core/scoped_value.h"
#include "core/text_screen.h"
#include "display/layers.h"
#include "display/video.h"
#include "editor/animator/undo_point.h"
#include "editor/editor.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

constexpr int kPlaybackHelpContext = 31;
constexpr int kRedrawHelpContext = 17;
// The replay speed that draws on the screen without any delay.
constexpr int kOnScreenSpeed = -1;
constexpr int kOffScreenSpeed = 0;

CommandRules editorRules(const Editor& e) {
  CommandRules rules;
  rules.pauseMessages = e.playback.pauseMessages;
  rules.includesEnabled = e.playback.includesEnabled;
  return rules;
}

void replayRecords(Editor& e, int first, int count, bool clearFirst) {
  Page& screen = e.platform.display.memory;
  const bool offScreen = e.animation.replaySpeed == kOffScreenSpeed;
  Page copy;
  if (offScreen) copy = screen;
  // Must stand before editorRules copies the flag into the rules below; the old value returns when
  // the function ends.
  const ScopedValue pauseMessages(e.playback.pauseMessages, e.playback.pauseMessages && !offScreen);

  // Speed -1 becomes a delay of 0 here, while 5 stays 5.
  const ReplayView view{offScreen ? copy : screen, editableBytes(e.area), std::max(0, static_cast<int>(e.animation.replaySpeed))};
  if (clearFirst) clearForReplay(e.pages, e.colours, view);
  CommandContext context{e.ui, e.loadSave.terminal, e.animation.includeNames, editorRules(e)};
  playRecords(e.platform, e.animation, count, e.pages, view, [&e, &context](std::uint16_t where, std::uint16_t what) {
    const ScopedValue helpContext(e.keys.helpContext, kPlaybackHelpContext);
    handleCommand(context, where, what);
  }, first);

  if (offScreen) showRows(e.ui.video, copy, view.editableBytes);
  clearMessageLine(e.ui);
}

}  // namespace

void replay(Editor& e, int count, bool clearFirst) { replayRecords(e, 1, count, clearFirst); }

void silentReplay(Editor& e, int count, bool clearFirst) {
  const ScopedValue silent(e.playback.pauseMessages, false);
  replay(e, count, clearFirst);
}

// last goes in as replayRecords' count, which is the number of the final record and not an amount:
// 101 and 200 play records 101 to 200.
void silentReplayOnTop(Editor& e, int first, int last) {
  const ScopedValue silent(e.playback.pauseMessages, false);
  replayRecords(e, first, last, false);
}

void replayIfPending(Editor& e) {
  AnimationBuffer& a = e.animation;
  if (a.replayPending) {
    // Cleared before the replay, so a request raised while it runs is kept for the next call.
    a.replayPending = false;
    const bool offScreen = a.replaySpeed == kOffScreenSpeed;
    const std::vector<Page> before = e.pages.pages;
    replay(e, a.limit, true);
    if (offScreen) {
      refreshScreen(e.pages, e.colours, e.area, e.ui.video);
    }
    // A replay that changed the pages (a full buffer could not hold the last command)
    // is where Alt-R goes back to: a row put back from before it would bring back cells
    // the recording does not hold.
    if (e.pages.pages != before) takeUndoPoint(e);
  }
  a.replaySpeed = kOffScreenSpeed;
}

void redrawCommand(Editor& e) {
  if (!e.animation.animationMode) {
    functionNotAvailable(e.ui, "Normal");
    return;
  }
  e.keys.helpContext = kRedrawHelpContext;
  showMessage(e.ui, "Redraw at what Speed? (0-255, defaults 0)   \b\b", true, kMessageRow);
  const int answer = askNumber(e.ui, false, 0, kMaxReplaySpeed, 0);
  // Esc also withdraws a replay that was already pending.
  e.animation.replayPending = answer != kNumberEscape;
  // Speed 0 would replay off screen; the user asked to watch it.
  e.animation.replaySpeed = static_cast<std::int16_t>(answer == 0 ? kOnScreenSpeed : answer);
  if (messagesPopUp(e.ui)) {
    closePopup(e.ui);
  } else if (!e.animation.replayPending) {
    // With a replay pending the line is left alone, as replayRecords clears it when it ends.
    clearMessageLine(e.ui);
  }
}

}  // namespace vx

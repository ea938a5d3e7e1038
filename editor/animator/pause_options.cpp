/*
 * Adds pause commands to the recording and walks back through those already there to view or
 * delete them. pauseOptions asks for the action and hands over to one helper; a result is told
 * through the pending message, a pause that could not be recorded by a beep. Only the review can
 * set replayAfter, and nothing here clears it, so the caller must give it a starting value.
 */
#include "editor/animator/pause_options.h"

#include <string>

#include "core/text_screen.h"
#include "picture/animation_buffer.h"
#include "display/console.h"
#include "editor/animator/editor_playback.h"
#include "editor/animator/undo_point.h"
#include "editor/editor.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {


void addTimedPause(Editor& e) {
  showMessage(e.ui, "How many seconds should Vexilon pause for? (1-127)   \b\b", true, kMessageRow);
  const int seconds = askNumber(e.ui, false, 1, kLongestPause, kNumberEscape);
  if (seconds != kNumberEscape) {
    if (recordCommand(e.animation, commandWhere(command::TimedPause, seconds)))
      e.ui.message.pendingMessage = "Pause entered for " + numberText(seconds) + " seconds.";
    else
      beep(e.platform);
  }
  takeUndoPoint(e);
}

void addKeyPause(Editor& e) {
  if (!recordCommand(e.animation, commandWhere(command::KeyPause, 0))) {
    beep(e.platform);
    return;
  }
  takeUndoPoint(e);
  e.ui.message.pendingMessage = "Pause for keyboard entered.";
}

// The pauses before the limit, newest first, until one is deleted or the user stops.
void reviewPauses(Editor& e, bool& replayAfter) {
  // p is the record number of the pause on offer, 0 when none is left. With pauses at 40 and 12,
  // 40 comes first and N searches on from 39.
  for (int p = findPauseBefore(e.animation, e.animation.limit);;) {
    if (p == 0) {
      e.ui.message.pendingMessage = "No pause found before this position.";
      return;
    }
    const std::string prompt =
        "Pause found at position " + numberText(p) + ".  ~D~elete, ~V~iew, ~N~ext or ~ESC~? ";
    switch (askChoice(e.ui, prompt, "DVN\x1b")) {
      case 'V':
        // The picture of that moment, drawn off screen at the speed in force (0).
        silentReplay(e, p, true);
        // p stays as it is, so the same pause is offered again after the view.
        replayAfter = true;
        break;
      case 'D':
        deleteRecord(e.animation, p);
        e.ui.message.pendingMessage = "Pause deleted.";
        takeUndoPoint(e);
        return;
      case 'N':
        p = findPauseBefore(e.animation, p - 1);
        break;
      // Esc leaves the recording as it is, but replayAfter stays set if a pause was viewed.
      default:
        return;
    }
  }
}

}  // namespace

void pauseOptions(Editor& e, bool& replayAfter) {
  e.keys.helpContext = help::PauseOptions;
  switch (askChoice(e.ui, "Animation Pause Options - Add: ~T~ime_pause  ~K~ey_only_pause - ~C~lear - [~ESC~]",
                    "TKC\x1b")) {
    case 'T': addTimedPause(e); break;
    case 'K': addKeyPause(e); break;
    case 'C': reviewPauses(e, replayAfter); break;
    default: break;
  }
}

}  // namespace vx

/*
 * Ties the recording to each pass of the edit loop; outside Animator mode only the plain message
 * is left.
 */
#include "editor/animator/recording_step.h"

#include "core/text_screen.h"
#include "picture/animation_buffer.h"
#include "editor/animator/editor_playback.h"
#include "editor/animator/usage_display.h"
#include "editor/editor.h"
#include "ui/message_line.h"

namespace vx {
namespace {

// The columns a message may take before the counters.
constexpr std::size_t kMessageBesideUsage = 50;

}  // namespace

void recordCursorPosition(Editor& e) {
  if (!e.animation.animationMode || !e.animation.storeMovements) return;
  recordMovement(e.animation, e.area.cursorColumn, e.area.cursorRow, e.pages.currentPage);
}

void recordBeforeKey(Editor& e) {
  if (!e.animation.animationMode) return;
  // The position is taken before the replay runs, so a replay cannot alter what is recorded here.
  recordCursorPosition(e);
  replayIfPending(e);
}

void showMessageWithUsage(Editor& e) {
  const std::string& message = e.ui.message.pendingMessage;
  showMessage(e.ui, message, true, kMessageRow);
  // The size counts every byte of the text: 50 still brings up the counters, 51 does not.
  if (e.animation.animationMode && !e.area.fullScreenEditing && message.size() <= kMessageBesideUsage) showUsage(e);
}

}  // namespace vx

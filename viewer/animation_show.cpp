/*
 * Adapts the viewer's state to the shared playback; each function builds its rules from the
 * current pauseMessages, so an earlier /p governs the next replay or pause.
 */
#include "viewer/animation_show.h"

#include "animation/pauses.h"
#include "animation/playback.h"
#include "viewer/viewer.h"

namespace vx {
namespace {

// The viewer always draws the whole screen: no message or status rows are kept free.
constexpr int kViewerEditableBytes = kPageBytes;

}  // namespace

void showAnimation(Viewer& v) {
  AnimationBuffer& animation = v.model.animation;
  const ReplayView view{v.platform.display.memory, kViewerEditableBytes, v.speed};
  // Must precede playRecords, which works on these same pages and expects them blank.
  clearForReplay(v.model.pages, v.model.colours, view);
  CommandContext context{v.ui, v.terminal, animation.includeNames, viewerCommandRules(v.pauseMessages)};
  playRecords(v.platform, animation, animation.limit, v.model.pages, view,
              [&context](std::uint16_t where, std::uint16_t what) { handleCommand(context, where, what); });
}

// Passing v.ui selects the shared overload; passing v would recurse into this function.
void keyPause(Viewer& v) { keyPause(v.ui, viewerCommandRules(v.pauseMessages)); }

void timedPause(Viewer& v, int seconds) { timedPause(v.ui, viewerCommandRules(v.pauseMessages), seconds); }

}  // namespace vx

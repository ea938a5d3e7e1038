#include "viewer/animation_show.h"

#include <string>

#include "ui/message_line.h"
#include "ui/prompts.h"
#include "viewer/show_native.h"
#include "viewer/viewer.h"

namespace vx {

void showAnimation(Viewer& v) {
  // Until the shared replay is connected, the pages are shown as the load left them.
  showCurrentPage(v);
}

void keyPause(Viewer& v) {
  if (v.pauseMessages) {
    pressAnyKey(v.ui, "Pause");
    return;
  }
  readUpperKey(v.ui.keys);
}

void timedPause(Viewer& v, int seconds) {
  UiContext& ui = v.ui;
  if (v.pauseMessages) showPopup(ui, "Pausing for " + numberText(seconds) + " seconds...", true);
  waitSeconds(ui, seconds);
  // The key that ended the wait is spent on it, an extended key whole.
  if (ui.keys.keyAvailable()) readUpperKey(ui.keys);
  if (v.pauseMessages) closePopup(ui);
}

}  // namespace vx

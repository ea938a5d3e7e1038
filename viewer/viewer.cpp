#include "viewer/viewer.h"

#include <utility>

#include "display/console.h"
#include "ui/message_line.h"

namespace vx {

Viewer::Viewer(Platform& p, StandardOutput out)
    : platform(p), ui(makeUiContext(p, plainKeySource(p))), output(std::move(out)) {
  // The viewer has no status lines: every message is a box over the bottom rows of
  // the picture, which comes back when the box goes, and the mouse reaches all rows.
  ui.popUpMessages = true;
  ui.mouse.editRows = kRows;
  // A timed pause ends early on a key only.
  ui.releaseEndsWaits = false;
}

void refuse(Viewer& v, std::string_view message) {
  v.failed = true;
  if (!message.empty()) pressAnyKey(v.ui, message);
}

StandardOutput consoleOutput(Platform& p) {
  return [&p](std::string_view text) { consoleWrite(p, text); };
}

}  // namespace vx

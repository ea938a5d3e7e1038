// The body of the marker and include dialogs: every slot 0-9 with its comment or path
// and the number of its record.
#pragma once

namespace vx {

struct Editor;

// Draws into the dialog's text window, which the caller has opened (and closed the
// gap, so that every record is seen). kind: command::Marker or command::Include.
void listSlots(Editor& e, int kind);

}  // namespace vx

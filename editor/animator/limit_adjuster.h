// The limit adjuster (L of the Animator options): the limit walks back and forth through
// the recording while the picture follows it, by arrows one record at a time, by pages
// of a hundred, to either end, to a marker, or with the mouse.
#pragma once

namespace vx {

struct Editor;

// Enter keeps the limit reached; Esc puts the old limit back and sets replayAfter, so
// that the picture is rebuilt for it.
void limitAdjuster(Editor& e, bool& replayAfter);

}  // namespace vx

// The pause options (P of the Animator options): timed and key pauses added at the
// limit, and the pauses before the limit reviewed newest first, viewed and deleted.
#pragma once

namespace vx {

struct Editor;

// The longest timed pause, in seconds: the most a record's argument holds.
constexpr int kLongestPause = 127;

// replayAfter is set when a view left the screen showing a pause's moment.
void pauseOptions(Editor& e, bool& replayAfter);

}  // namespace vx

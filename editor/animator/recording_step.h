// The recording's share of every pass of the edit loop: where the cursor stands before
// a key, the replay a command asked for, and the counters beside the message line.
#pragma once

namespace vx {

struct Editor;

// A cursor position at the cursor's cell of the current page, in Animator mode with
// movements stored. A resting cursor leaves one record: recording collapses repeats.
void recordCursorPosition(Editor& e);

// Before each key in Animator mode: the cursor position, then the pending replay (the
// speed goes back to 0 either way).
void recordBeforeKey(Editor& e);

// The message line of a pass. In Animator mode without full-screen editing a message of
// at most 50 characters leaves columns 51-80 to the counters, which are drawn beside it;
// a longer one covers them. Otherwise the message alone, as everywhere else.
void showMessageWithUsage(Editor& e);

}  // namespace vx

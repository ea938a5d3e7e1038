// The recording's counters on the message row: "Used:" (with the limit in brackets
// when it lies before the end) and "Free:", from column 51 to the end of row 24.
#pragma once
#include <string>

namespace vx {

struct AnimationBuffer;
struct Editor;

// A record count in at most five characters: exact below 100000, then whole thousands
// or millions with K or M (329123 is "329K"; K is 1000).
std::string compactCount(int n);
// The same in a field of exactly five characters as the counters show it: exact counts
// zero-padded ("00012"), the shortened ones right-aligned (" 329K").
std::string recordCountText(int n);

// "Used:00012 (00010)  Free:15988": every number takes five characters, and the limit
// shows only when it lies before the end.
std::string usageText(const AnimationBuffer& b);

// Draws it from column 51 of row 24 in Animator mode, unless full-screen editing gives
// the row to the picture. Without the limit 8 blanks come first, so that the text
// always ends at column 80.
void showUsage(Editor& e);

}  // namespace vx

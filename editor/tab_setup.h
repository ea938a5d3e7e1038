// Alt-T: the tab stops set on a ruler of 80 positions, one a column, on the bottom rows.
#pragma once
#include <string>

namespace vx {

struct Editor;

constexpr unsigned char kTabStop = 254;    // a ruler position with a stop
constexpr unsigned char kNoTabStop = 196;  // one without

// Stops at every tenth column, 10 to 80: the ruler of a fresh start.
std::string defaultRuler();

// Stops at column, column + increment, ... up to 80; the stops already set stay. An
// increment below 1 sets nothing.
void setStopsEvery(std::string& ruler, int column, int increment);

// The tab set-up: the ruler on row 24, the options on row 25, until Esc. The display
// and the cursor are as they were afterwards.
void tabSetup(Editor& e);

}  // namespace vx

// Alt-T: the tab stops set on a ruler of 80 positions, one a column, on the bottom rows.
#pragma once
#include <string>

#include "picture/edit_state.h"

namespace vx {

struct Editor;

// Stops at column, column + increment, ... up to 80; the stops already set stay. An
// increment below 1 sets nothing.
void setStopsEvery(std::string& ruler, int column, int increment);

// The tab set-up: the ruler on row 24, the options on row 25, until Esc. The display
// and the cursor are as they were afterwards.
void tabSetup(Editor& e);

}  // namespace vx

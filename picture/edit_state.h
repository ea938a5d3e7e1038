// The editing state a save file keeps beside the pages, as a fresh start has it: the tab
// ruler of 80 positions and the first marked block.
#pragma once
#include <string>

#include "core/cell.h"

namespace vx {

constexpr unsigned char kTabStop = 254;    // a ruler position with a stop
constexpr unsigned char kNoTabStop = 196;  // one without

// Stops at every tenth column, 10 to 80: the ruler of a fresh start.
std::string defaultRuler();

// Before anything is marked, "Last block" is the top-left cell.
constexpr CellRect kFirstMarkedBlock{1, 1, 1, 1};

}  // namespace vx

// The work a program starts from before any file is loaded: the pages the memory plan
// gives, blank in the built-in pen, an empty recording of the planned size, the cursor
// at the top left, the default ruler and the first marked block.
#pragma once
#include "formats/native_file.h"
#include "settings/memory_budget.h"
#include "settings/settings.h"

namespace vx {

SaveFileState freshWork(const BuiltInSettings& settings, const MemoryBudget& budget);

}  // namespace vx

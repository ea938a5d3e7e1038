// The work a program starts from before any file is loaded: the pages the memory plan
// gives, blank in the built-in pen, an empty recording of the planned size, the cursor
// at the top left, the default ruler and the first marked block; and what its saves
// take from the built-in defaults.
#pragma once
#include "formats/native_file.h"
#include "formats/save_formats.h"
#include "settings/memory_budget.h"
#include "settings/settings.h"

namespace vx {

SaveFileState freshWork(const BuiltInSettings& settings, const MemoryBudget& budget);

// What a save takes from the built-in defaults before any question is answered.
SaveSettings freshSaveSettings(const SaveDefaults& defaults);

}  // namespace vx

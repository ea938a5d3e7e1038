// Alt-Z in Animator mode: the latest record of the cursor's cell goes, and the cell
// on every page becomes what the remaining records make of it.
#pragma once
#include <cstdint>

namespace vx {

struct Editor;

// Rebuilds the place `where` names on every page from records 1..limit (a place with
// no change recorded is blank) and shows it. A command `where` can have changed
// anything: the whole picture is replayed before the next key instead.
void rebuildCell(Editor& e, std::uint16_t where);

// Deletes the latest record at the place and rebuilds it; beeps when the place has
// no record.
void undoLastChange(Editor& e, int column, int row, int page);

}  // namespace vx

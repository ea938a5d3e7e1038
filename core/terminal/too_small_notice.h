// What a terminal too small for the 80 x 25 picture shows instead: a notice that fits
// whatever room there is, down to a single cell.
#pragma once
#include <string>
#include <vector>

namespace vx {

// The notice for a terminal of columns x rows, one string per row from the top, none
// longer than columns and no more of them than rows. Words are never split: the full
// sentence is wrapped when it fits, else a shorter one, else as much of "80x25" as fits.
std::vector<std::string> tooSmallNotice(int columns, int rows);

}  // namespace vx

// The entry scan: turns the picture on the pages into records, in a visiting order
// the user chooses in a small dialog, so that playing it back builds the picture up
// from the top, as a spiral, as a random sparkle and so on.
#pragma once
#include "animation/scan_orders.h"
#include "core/cell.h"

namespace vx {

struct Editor;

// Asks for the method and scans. In Animator mode the rectangle's history on the
// current page is replaced by one pass over its present cells; otherwise (Animator
// mode is being entered, the records empty) every page that is not empty is scanned
// in turn. blockHighlight, for the block rescan, is the image in which block marking
// highlighted the rectangle: the highlight is taken off it. False on Esc, when nothing
// changed.
bool entryScan(Editor& e, ScanRect r, Page* blockHighlight = nullptr);

// Scramble over the current page: every cell of the rectangle that is not a space on
// black, once each in random order, each shown as a full block in a random colour
// until all are recorded. The cells' records are appended at the limit.
void scrambleScan(Editor& e, ScanRect r);

}  // namespace vx

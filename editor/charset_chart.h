// The character-set chart (Alt-F): all fifteen function-key sets on one screen, with
// the cursor on the active set; Up and Down (or the mouse) choose another.
#pragma once
#include <cstdint>
#include <span>

#include "core/cell.h"
#include "settings/colour_scheme.h"
#include "ui/ui_context.h"

namespace vx {

// Sets 1-15 are listed on rows 7-21; their characters stand under the F-key headings,
// every fourth column from 27.
constexpr int kChartFirstSetRow = 7;
constexpr int kChartLastSetRow = 21;
constexpr int kChartFirstCharColumn = 27;
constexpr int kChartCharStep = 4;
// Help topic while the chart is up; the caller puts it where the key reader looks.

// The chart's text (title, headings, set numbers, brackets and labels, key help) as a
// crunched stream to be drawn from row 2, column 1.
std::span<const std::uint8_t> charsetChartArt();

// The whole chart screen in the scheme's colours, with the characters of every set.
// Built once at start-up, after the colour scheme is chosen.
Page buildCharsetChart(const ColourScheme& scheme);

// Shows the chart until a plain key (Enter, Esc, a letter) or a mouse-button release
// and answers the set the cursor stands on then, whatever ended it: Esc too keeps the
// set under the cursor. The display, the cursor and the mouse are as they were
// afterwards, and the status line is asked for.
int runCharsetChart(UiContext& ui, const Page& chart, int activeCharacterSet);

}  // namespace vx

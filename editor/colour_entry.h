// Value entry, shared by the colour dialogs: a colour typed as digits, stepped with the
// arrows or picked from the panel's numbers with the mouse, the panel's value and
// sample following every change.
#pragma once
#include <optional>

#include "core/cell.h"
#include "ui/ui_context.h"

namespace vx {

enum class ColourField { Foreground, Background };

struct ColourEntry {
  ColourField field;
  int valueColumn, valueRow;                  // where the panel shows the value
  int sampleColumn, sampleRow, sampleCells;   // the cells shown in the colours chosen
  int entryColumn, entryRow;                  // where typed digits echo
};

// The highest value of the field: 31 (16-31 blink) or 7.
int colourMaximum(ColourField field);

// The value a mouse-button release at (column, row) picks: a foreground from the
// numbers on rows 5-6, a background from those on row 11; none elsewhere.
std::optional<int> pickedColour(ColourField field, int column, int row);

// The value's number followed by a blank, over the characters of the panel at (column,
// row); the colours there stay.
void putPanelNumber(Page& panel, int column, int row, int value);

// Reads the value until Enter, Esc or a mouse-button release, which acts as Enter. The
// value changes as the person works, so Esc keeps what was chosen; a number still being
// typed is taken either way. True for Enter and the mouse, false for Esc. Shows the
// panel's rows 14-20 after every change; the caller has shown the whole panel.
bool enterColourValue(UiContext& ui, Page& panel, const ColourEntry& entry, int& value);

}  // namespace vx

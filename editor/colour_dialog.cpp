/*
 * Runs two value entries in a row on one panel, foreground first and then background, each writing
 * directly into the editor's current colours. Both entries recolour the same sample cells, so the
 * panel passes from the first to the second with its changes in it. The help topic is held by a
 * scoped value, and the pointer dialog opened at the start is closed on the single way out.
 */
#include "editor/colour_dialog.h"

#include "core/scoped_value.h"
#include "display/video.h"
#include "editor/colour_entry.h"
#include "editor/colour_panels.h"
#include "editor/editor.h"
#include "help/help_contexts.h"
#include "ui/pointer_dialog.h"

namespace vx {
namespace {

// The sample is the title "Current Colors" itself.
constexpr int kSampleColumn = 34, kSampleRow = 14, kSampleCells = 14;
constexpr int kValuesRow = 15, kForegroundValueColumn = 38, kBackgroundValueColumn = 54;
constexpr int kEntryColumn = 61, kForegroundEntryRow = 18, kBackgroundEntryRow = 20;

// Both entries name the same sample but have their own value and echo places, so the first number
// stays visible while the second is entered.
constexpr ColourEntry kForegroundEntry{ColourField::Foreground, kForegroundValueColumn, kValuesRow,
                                       kSampleColumn, kSampleRow, kSampleCells, kEntryColumn, kForegroundEntryRow};
constexpr ColourEntry kBackgroundEntry{ColourField::Background, kBackgroundValueColumn, kValuesRow,
                                       kSampleColumn, kSampleRow, kSampleCells, kEntryColumn, kBackgroundEntryRow};

}  // namespace

void colourDialog(Editor& e) {
  const ScopedValue helpContext(e.keys.helpContext, help::ColourDialog);
  UiContext& ui = e.ui;
  Colours& c = e.colours;
  // The numbers are picked with the menus' pointer.
  const PointerDialog covered = openPointerDialog(ui);
  showPointer(ui);

  Page panel = buildColourPanel(colourPanelArt(), ui.scheme[slot::MessageText], e.colourMap, true);
  // Has to precede the entries: each one changes its own half of the sample's attribute and reads
  // the other half back from these cells.
  colourCells(panel, kSampleColumn, kSampleRow, kSampleCells,
              composeAttribute(c.currentForeground, c.currentBackground));
  putPanelNumber(panel, kForegroundValueColumn, kValuesRow, c.currentForeground);
  putPanelNumber(panel, kBackgroundValueColumn, kValuesRow, c.currentBackground);
  showImage(ui.video, panel);
  // A false answer means Esc, which skips the background question; a foreground already changed
  // stays.
  if (enterColourValue(ui, panel, kForegroundEntry, c.currentForeground))
    enterColourValue(ui, panel, kBackgroundEntry, c.currentBackground);

  closePointerDialog(ui, covered);
  ui.statusDirty = true;
}

}  // namespace vx

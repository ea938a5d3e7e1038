/*
 * Lets the person choose the background that clearing leaves, on a panel shown over the edit
 * screen. The panel is built and given its starting number and sample before enterColourValue
 * takes over; that function writes straight into the editor's colours, so there is no result to
 * copy back.
 */
#include "editor/clear_colour_dialog.h"

#include "core/scoped_value.h"
#include "display/video.h"
#include "editor/colour_entry.h"
#include "editor/colour_panels.h"
#include "editor/editor.h"
#include "help/help_contexts.h"
#include "ui/pointer_dialog.h"

namespace vx {
namespace {

// The sample is "Current Color = " and the value, in white on the clear background.
constexpr int kSampleColumn = 32, kSampleRow = 14, kSampleCells = 17;
constexpr int kSampleForeground = 15;
constexpr int kValueColumn = 48, kValueRow = 14;
constexpr int kEntryColumn = 60, kEntryRow = 18;

// The value column, 48, is also the last of the sample's cells 32-48, so the digit is shown in the
// chosen colours too.
constexpr ColourEntry kEntry{ColourField::Background, kValueColumn, kValueRow, kSampleColumn, kSampleRow, kSampleCells,
                             kEntryColumn, kEntryRow};

}  // namespace

bool clearColourDialog(Editor& e) {
  const ScopedValue helpContext(e.keys.helpContext, help::ClearColour);
  UiContext& ui = e.ui;
  // The numbers are picked with the menus' pointer.
  const PointerDialog covered = openPointerDialog(ui);
  showPointer(ui);

  Page panel = buildColourPanel(clearColourPanelArt(), ui.scheme[slot::MessageText], e.colourMap, false);
  putPanelNumber(panel, kValueColumn, kValueRow, e.colours.clearBackground);
  // The sample needs its white foreground here: later changes replace the background and keep the
  // foreground found in the cells.
  colourCells(panel, kSampleColumn, kSampleRow, kSampleCells,
              composeAttribute(kSampleForeground, e.colours.clearBackground));
  showImage(ui.video, panel);
  const bool chosen = enterColourValue(ui, panel, kEntry, e.colours.clearBackground);

  closePointerDialog(ui, covered);
  return chosen;
}

}  // namespace vx

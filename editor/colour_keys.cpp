/*
 * Changes the pen's colours directly from the edit screen, either one step at a time or by copying
 * those of a displayed cell. Both ways write the editor's current colours and ask for the status
 * line to be redrawn.
 */
#include "editor/colour_keys.h"

#include "core/pc_keys.h"
#include "core/text_screen.h"
#include "editor/colour_panels.h"
#include "editor/editor.h"

namespace vx {
namespace {

constexpr int kBlinkingForegrounds = 16;

}  // namespace

bool isColourKey(std::uint8_t code) {
  return code == scan::CtrlLeft || code == scan::CtrlRight || code == kHookCtrlUp || code == scan::CtrlUpAlternate ||
         code == kHookCtrlDown || code == scan::CtrlDownAlternate;
}

void colourKey(Editor& e, std::uint8_t code) {
  Colours& c = e.colours;
  switch (code) {
    // The mask does the wrapping because the maximum, 7, has all its low bits set: 0 - 1 masked
    // gives 7, and 7 + 1 gives 0.
    case scan::CtrlLeft: c.currentBackground = (c.currentBackground - 1) & kMaxBackground; break;
    case scan::CtrlRight: c.currentBackground = (c.currentBackground + 1) & kMaxBackground; break;
    case kHookCtrlUp: case scan::CtrlUpAlternate:
      c.currentForeground = (c.currentForeground + 1) & kMaxForeground;
      break;
    case kHookCtrlDown: case scan::CtrlDownAlternate:
      c.currentForeground = (c.currentForeground - 1) & kMaxForeground;
      break;
    // Leaves before the status line is asked for, since nothing changed.
    default: return;
  }
  e.ui.statusDirty = true;
}

void colourUnderCursor(Editor& e) {
  const Attribute a = cellAttribute(cellAt(e.platform.display.memory, e.area.cursorColumn, e.area.cursorRow));
  // Blink is a separate attribute bit but part of the pen's foreground number: a blinking 14
  // becomes 30.
  e.colours.currentForeground = foregroundOf(a) + ((a & kBlinkBit) != 0 ? kBlinkingForegrounds : 0);
  e.colours.currentBackground = backgroundOf(a);
  e.ui.statusDirty = true;
}

}  // namespace vx

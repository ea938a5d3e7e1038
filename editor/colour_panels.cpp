#include "editor/colour_panels.h"

#include "core/bios.h"
#include "display/video.h"
#include "formats/crunched.h"

namespace vx {
namespace {

constexpr Attribute kBlackOnGrey = 0x70;
constexpr Attribute kBlink = 0x80;
constexpr int kForegroundLastDigitColumn = 18;
constexpr int kBackgroundColumn = 30;

int digits(int value) { return value >= 10 ? 2 : 1; }

}  // namespace

Attribute foregroundNumberColour(int value) {
  if (value >= kForegroundsPerRow)
    return static_cast<Attribute>(foregroundNumberColour(value - kForegroundsPerRow) | kBlink);
  return value == 0 ? kBlackOnGrey : static_cast<Attribute>(value);
}

Attribute backgroundNumberColour(int value) { return value == 0 ? kBlackOnGrey : static_cast<Attribute>(value); }

Page buildColourPanel(std::span<const std::uint8_t> art, Attribute blank, const ColourMap& colourMap,
                      bool withForeground) {
  Page panel{};
  fillWords(panel.data(), kColumns * kRows, makeCell(' ', blank), 2);
  decodeCrunched(art, panel, 1, 1, colourMap);
  if (withForeground) {
    for (int value = 0; value <= kMaxForeground; ++value) {
      const int lastDigit = kForegroundLastDigitColumn + kNumberStep * (value % kForegroundsPerRow);
      colourCells(panel, lastDigit - digits(value) + 1, kForegroundRow + value / kForegroundsPerRow, digits(value),
                  foregroundNumberColour(value));
    }
  }
  for (int value = 0; value <= kMaxBackground; ++value)
    colourCells(panel, kBackgroundColumn + kNumberStep * value, kBackgroundRow, 1, backgroundNumberColour(value));
  return panel;
}

CoveredScreen coverScreen(UiContext& ui) {
  CoveredScreen covered;
  captureDisplay(ui.platform, covered.image);
  covered.cursorColumn = ui.platform.display.cursorColumn;
  covered.cursorRow = ui.platform.display.cursorRow;
  covered.mouseColumn = ui.mouse.cursorColumn;
  covered.mouseRow = ui.mouse.cursorRow;
  showPointer(ui);
  return covered;
}

void uncoverScreen(UiContext& ui, const CoveredScreen& covered) {
  hidePointer(ui);
  showImage(ui.video, covered.image);
  biosSetCursor(ui.platform.display, covered.cursorColumn, covered.cursorRow);
  setMousePosition(ui, covered.mouseColumn, covered.mouseRow);
}

}  // namespace vx

// The two colour panels: the colour dialog (Alt-A) and the clear-screen colour dialog
// (Alt-D), their art, where their texts stand, and the numbers coloured by what they
// stand for.
#pragma once
#include <cstdint>
#include <span>

#include "core/cell.h"
#include "display/console.h"
#include "ui/ui_context.h"

namespace vx {

// Crunched streams (made by tools/make_colour_panels.py), drawn from row 1, column 1.
std::span<const std::uint8_t> colourPanelArt();
std::span<const std::uint8_t> clearColourPanelArt();

constexpr int kMaxForeground = 31;
constexpr int kMaxBackground = 7;

// The foreground numbers: 0-15 on row 5 and 16-31 on row 6, the last digit of number k
// (of its row) in column 18 + 3k. A mouse release picks from column 17 to 63.
constexpr int kForegroundRow = 5;
constexpr int kForegroundsPerRow = 16;
constexpr int kNumberStep = 3;  // columns from one number to the next
constexpr int kForegroundPickLeft = 17, kForegroundPickRight = 63;
// The background numbers 0-7 on row 11, number k in column 30 + 3k; picked from
// column 30 to 51.
constexpr int kBackgroundRow = 11;
constexpr int kBackgroundPickLeft = 30, kBackgroundPickRight = 51;
// The rows shown again after every change: the sample, the values and the questions.
constexpr int kPanelChangingFirstRow = 14, kPanelChangingLastRow = 20;

// The panel as the dialogs show it: blanks in the message colour, the art over them
// through the colour map, every number in the colour it stands for (the foreground
// numbers only when withForeground).
Page buildColourPanel(std::span<const std::uint8_t> art, Attribute blank, const ColourMap& colourMap,
                      bool withForeground);

// The colour a number is shown in: foreground 1-15 on black, 0 black on grey, 16-31 as
// 16 lower with blink; background v as foreground v on black, 0 black on grey.
Attribute foregroundNumberColour(int value);
Attribute backgroundNumberColour(int value);

}  // namespace vx

// The 39 interface colours chosen by display kind. Every part that draws the editor's
// own interface takes its colours from the slots named here.
#pragma once
#include <array>
#include <cstdint>

#include "core/cell.h"

namespace vx {

using ColourScheme = std::array<Attribute, 39>;

namespace slot {
constexpr int PopupFrame = 0, PopupText = 1, PopupMarked = 2;
constexpr int MessageText = 3, MessageMarked = 4;
constexpr int StatusPosition = 5, StatusText = 6, StatusDraw = 7, StatusIns = 8;
constexpr int PageIndicator = 9, AnimIndicator = 10, AnimatorStatus = 11;
constexpr int SetLabel = 12, SetNumbers = 13, SetCharacters = 14;
constexpr int ChartScreen = 15, ChartHighlight = 16, ChartOddRow = 17, ChartEvenRow = 18;
constexpr int HelpFirst = 19;      // 19-25
constexpr int SelectorFirst = 26;  // 26-29
constexpr int Ruler = 30;
constexpr int MenuFirst = 31;      // 31-37; 34-36 also the mouse value picker
constexpr int PickerFrame = 34, PickerPrompt = 35, PickerValues = 36;
}  // namespace slot

}  // namespace vx

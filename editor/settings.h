// The settings built into the editor: one table of constants, never written back.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "ui/color_scheme.h"

namespace vx {

struct BuiltInSettings {
  bool keyboardHook = true;
  std::uint8_t ctrlUpScan = 72, ctrlDownScan = 80;  // what the keyboard hook watches for
  bool snowCheck = false;
  int videoModeSetting = 255;  // 255: the mode found at start-up
  int popupRow = 21;           // 0-based top row of the pop-up message box
  int animationCapacity = 16000;
  int pageCount = 8;
  bool keepDirectory = false;
  std::array<std::uint8_t, 9> saveDefaults{'A', 'C', 0, 0, 255, 0, 1, 1, 'N'};
  int currentForeground = 15;
  int currentBackground = 0;
  int clearBackground = 0;
  std::string homeDirectory;   // empty: the current directory at start-up
  ColorScheme colourScheme;    // colour text modes
  ColorScheme mode2Scheme;     // mode 2 (colour text without colour)
  ColorScheme monoScheme;      // the monochrome display
  std::array<std::uint8_t, 3> mouseButtonMap{0, 1, 2};
};

// The editor's built-in settings.
const BuiltInSettings& builtInSettings();

}  // namespace vx

// The settings built into the editor: one table of constants, never written back.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/pc_keys.h"
#include "settings/colour_scheme.h"
#include "settings/memory_budget.h"

namespace vx {

// What the save dialog offers when Enter is pressed, and how the ANSI writer ends its
// files. The letters answer the questions; the two numbers are only where the run
// starts, since the answers replace them.
struct SaveDefaults {
  char format = 'A';
  char videoPreparation = 'C';  // Clear
  int displaySpeed = 0;
  int maxLineLength = 255;
  bool endWithReset = true;     // the file ends with ESC[0m
  bool blankNulAnd255 = true;   // codes 0 and 255 go out as spaces
  char saveMode = 'N';          // source code: Normal
};

struct BuiltInSettings {
  bool keyboardHook = true;
  std::uint8_t ctrlUpScan = scan::Up, ctrlDownScan = scan::Down;  // what the keyboard hook watches for
  bool snowCheck = false;
  int videoModeSetting = 255;  // 255: the mode found at start-up
  int popupRow = 21;           // 0-based top row of the pop-up message box
  int animationCapacity = kMostAnimationRecords;  // memory is the only bound
  int pageCount = 8;
  bool keepDirectory = false;
  SaveDefaults saveDefaults;
  int currentForeground = 15;
  int currentBackground = 0;
  int clearBackground = 0;
  std::string homeDirectory;   // empty: the current directory at start-up
  ColourScheme colourScheme;    // colour text modes
  ColourScheme mode2Scheme;     // mode 2 (colour text without colour)
  ColourScheme monoScheme;      // the monochrome display
  std::array<std::uint8_t, 3> mouseButtonMap{0, 1, 2};
};

// The editor's built-in settings.
const BuiltInSettings& builtInSettings();

// The text mode both programs run in for a mode asked for: monochrome stays, the
// 40-column modes become their 80-column forms, anything else is colour text.
int runningTextMode(int mode);

// The interface colours of a running text mode.
const ColourScheme& schemeForMode(const BuiltInSettings& settings, int mode);

}  // namespace vx

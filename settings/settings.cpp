/*
 * Holds the interface colours and picks a scheme by text mode. The settings are put together once
 * and shared by reference. schemeForMode expects a mode already mapped by runningTextMode, since
 * it answers the colour scheme for everything but 2 and 7.
 */
#include "settings/settings.h"

namespace vx {
namespace {

// Interface colours on a colour display, slot by slot (background high nibble).
constexpr ColourScheme kColour = {
    0x4F, 0x4E, 0x4B, 0x0E, 0x0B, 0x0C, 0x0E, 0x4E, 0x0A, 0x0B,  // 0-9
    0x1B, 0x0B, 0x0E, 0x1B, 0x1E, 0x0E, 0x1E, 0x09, 0x0E,        // 10-18
    0x1F, 0x1F, 0x1E, 0x1B, 0x1C, 0x07, 0x0F,                    // 19-25 help
    0x7F, 0x0B, 0x0C, 0x7B,                                      // 26-29 file selector
    0x4F,                                                        // 30 ruler
    0x1E, 0x1B, 0x6E, 0x19, 0x1E, 0x1B, 0x6E,                    // 31-37 menus
    0x00};

// Mode 2 and the monochrome display share one scheme.
constexpr ColourScheme kMono = {
    0x0F, 0x07, 0x0F, 0x07, 0x0F, 0x07, 0x07, 0x0F, 0x0F, 0x07,  // 0-9
    0x0F, 0x07, 0x07, 0x70, 0x7F, 0x07, 0x70, 0x07, 0x0F,        // 10-18
    0x0F, 0x07, 0x07, 0x0F, 0x0F, 0x07, 0x0F,                    // 19-25
    0x70, 0x07, 0x0F, 0x7F,                                      // 26-29
    0x7F,                                                        // 30
    0x07, 0x0F, 0x7F, 0x07, 0x07, 0x0F, 0x7F,                    // 31-37
    0x00};

BuiltInSettings makeSettings() {
  BuiltInSettings s;
  s.colourScheme = kColour;
  s.mode2Scheme = kMono;
  s.monoScheme = kMono;
  return s;
}

}  // namespace

const BuiltInSettings& builtInSettings() {
  // Built on the first call and kept until the program ends, so the references handed out stay
  // good.
  static const BuiltInSettings settings = makeSettings();
  return settings;
}

int runningTextMode(int mode) {
  // Adding 2 keeps the pair apart: 0 becomes 2 and 1 becomes 3.
  if (mode == 0 || mode == 1) return mode + 2;
  // Every other number falls to 3, so 255 passed in here gives 3.
  return mode == 2 || mode == 3 || mode == 7 ? mode : 3;
}

const ColourScheme& schemeForMode(const BuiltInSettings& settings, int mode) {
  return mode == 7 ? settings.monoScheme : mode == 2 ? settings.mode2Scheme : settings.colourScheme;
}

}  // namespace vx

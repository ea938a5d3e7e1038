/*
 * Sounds the warning beeps, sets the cursor shape and text colours in the Display, and patches the
 * colour map used for crunched pictures. The beeps hold up the caller for as long as they sound.
 */
#include "display/console.h"

#include "core/bios.h"
#include "core/platform.h"
#include "core/text_screen.h"

namespace vx {
namespace {

void tone(Platform& platform, int hertz, int ms) {
  platform.soundOn(hertz);
  platform.delay(ms);
  platform.soundOff();
}

}  // namespace

// Attribute 0x1E at index 2 puts 14 (foreground) in map[2] and 1 + 16 = 17 in map[18].
void setColourMapEntry(ColourMap& map, int index, Attribute attribute) {
  if (index < 0 || index > 7) return;
  map[index] = static_cast<std::uint8_t>(foregroundOf(attribute));
  // The decoder reads a value of 16 or more as a background colour (value - 16), so
  // the background code carries the attribute's background number offset by 16.
  map[index + 16] = static_cast<std::uint8_t>(backgroundOf(attribute) + 16);
}

void beep(Platform& platform) { tone(platform, 440, 50); }

void doubleBeep(Platform& platform) {
  tone(platform, 200, 50);
  beep(platform);
}

void cursorNormal(Display& display, CursorShape startupShape) {
  display.cursorShape = display.monochrome() ? startupShape : kCursorUnderline;
}

void cursorHalfBlock(Display& display, CursorShape startupShape) {
  display.cursorShape = display.monochrome() ? startupShape : kCursorHalfBlock;
}

void cursorHidden(Display& display) { display.cursorShape = kCursorHiddenShape; }

void setTextColours(Display& display, int foreground, int background) {
  // Foreground 20 means colour 4 blinking: bit 4 is no part of the colour, so it is turned into
  // the attribute's own blink bit and added after both colours are in.
  const int blink = (foreground & 0x10) != 0 ? kBlinkBit : 0;
  display.textAttribute = static_cast<Attribute>(withBackground(withForeground(0, foreground), background) | blink);
}

void consoleWrite(Platform& platform, std::string_view text) { consoleWriteText(platform, text); }

}  // namespace vx

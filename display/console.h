// Console services every screen leans on: the warning beeps, the three text-cursor
// shapes, the text colours and the string-output hook, and the colour map through
// which CrunchedImages are drawn.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "core/cell.h"
#include "core/display.h"
#include "picture/crunched_decoder.h"

namespace vx {

class Platform;

// Points foreground code index and background code index + 16 (index 0-7) at the
// colours of the attribute; other indexes are ignored.
void setColourMapEntry(ColourMap& map, int index, Attribute attribute);

// A refused key, a blocked action, a failed read or write.
void beep(Platform& platform);
// An action the current mode or a full buffer does not allow.
void doubleBeep(Platform& platform);

// startupShape is the shape the cursor had when the program started: a monochrome
// display keeps it for the normal and the half-block cursor.
void cursorNormal(Display& display, CursorShape startupShape);
void cursorHalfBlock(Display& display, CursorShape startupShape);
void cursorHidden(Display& display);

// Colours of later console output and clearing: foreground 0-15 (+16 blinks),
// background 0-7.
void setTextColours(Display& display, int foreground, int background);
// Writes the text at the cursor in the text colours; the prompts print through it.
void consoleWrite(Platform& platform, std::string_view text);

}  // namespace vx

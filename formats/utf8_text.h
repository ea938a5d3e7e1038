// A picture as UTF-8 text for today's terminals: one line per row, colours as SGR
// sequences (24-bit or the 16 standard colours) sent only where they change, trailing
// blanks and trailing blank rows left out, ready to be typed with cat.
#pragma once
#include <string>

#include "core/cell.h"

namespace vx {

enum class Utf8Colours { TrueColour, Sixteen };

// The rows of the page down to the last that shows something. With iceColours the blink bit is a bright background, else
// it blinks (SGR 5).
std::string utf8Text(const Page& page, Utf8Colours colours, bool iceColours);

}  // namespace vx

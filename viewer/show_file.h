// Showing one file named in the script, by the kind its extension says: save files,
// the three screen-memory images, and everything else as text with ANSI sequences
// drawn at the viewer's speed.
#pragma once
#include <string_view>

namespace vx {

struct Viewer;

enum class ShownKind { Native, Binary, BSave, Com, Text };

// The extension is the text from the last "." within the name's last four characters.
ShownKind shownKind(std::string_view name);

// name is a full name: upper case with an extension, as the file-name check makes it,
// or a file named whole as the host has it.
void showFile(Viewer& v, std::string_view name);

// One delay step of text drawn at a speed: the drawing of one character waits speed
// steps. A fixed amount, so that the delay grows linearly with the speed.
constexpr int kTextDelayStepMicros = 100;

}  // namespace vx

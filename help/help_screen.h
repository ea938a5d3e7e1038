// Alt-H: the help screen over whatever is showing. In the edit loop it is the built-in
// three-page quick reference over the whole screen; in every other activity a framed
// topic read from the help file. The screen, cursor, mouse and console colours under
// it come back as they were, so the activity that was waiting goes on unchanged.
#pragma once

#include "display/console.h"
#include "help/help_file.h"
#include "keys/key_reader.h"
#include "ui/ui_context.h"

namespace vx {

struct HelpRequest {
  UiContext& ui;
  KeyReader& keys;          // its helpContext says what to show; helpShowing is kept
  HelpFile& file;
  const ColourMap& colourMap;  // the program's map; the help colours are laid over a copy
};

// Shows help for keys.helpContext; nothing for context 0. The help screen reads its
// keys through the key reader (so a macro can turn its pages), with Alt-H read as an
// ordinary key while it shows.
void showHelp(const HelpRequest& request);

// The colour map the help pictures are drawn with: codes 0-6 and 16-22 take the colours
// of the scheme's help slots.
ColourMap helpColourMap(const ColourMap& base, const ColourScheme& scheme);

}  // namespace vx

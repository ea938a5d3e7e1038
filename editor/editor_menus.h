// The editor's pull-down menus: every title and item with the keys it types, and the
// bar opened from the edit loop.
#pragma once
#include "ui/menus.h"

namespace vx {

struct Editor;

// The bar as it stands in the mode: in Normal mode the Animation menu cannot open and
// "Animation Mode" types Alt-J alone, since Animator mode has no options to answer yet.
MenuBar editorMenuBar(bool animatorMode);

// Esc (with the Files menu dropped down) or the right button (the bar alone): the
// chosen item's keys go to the key reader, which delivers them as if typed.
void openMenuBar(Editor& e, bool openFirst);

}  // namespace vx

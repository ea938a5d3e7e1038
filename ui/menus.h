// Pull-down menus: the bar of titles with their drop-downs, and the pop-up menu of a
// prompt's choices. A menu never runs a command itself: the chosen entry's keys come
// back to the caller, which hands them to the key reader, so a menu choice enters the
// program exactly as the typed shortcut would.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ui_context.h"

namespace vx {

constexpr int kMenuMaxText = 20;  // characters of an item's text

struct MenuItem {
  char hotkey = 0;    // the letter that chooses it; 0 for a separator line
  std::string keys;   // what choosing it types: a key is its code, an extended key 0 and its scan code
  std::string text;   // as shown; the first occurrence of the hotkey is marked
  bool separator() const { return hotkey == 0 && text.empty(); }
};

struct MenuTitle {
  std::string name;            // its first letter is marked on the bar
  int column = 1;              // screen column of the first letter
  std::uint8_t hotkeyScan = 0; // the Alt key that opens it inside the menus; 0: none
  std::vector<MenuItem> items;
  // A title without items is chosen as a whole, by a mouse button let go on it.
  std::string keys;
  bool available = true;       // false: greyed, skipped by Left and Right, never opened
};

using MenuBar = std::vector<MenuTitle>;

// The bar on rows 1-2, from Esc (the first menu dropped down) or the right button in the
// edit screen (the bar alone). Returns the chosen entry's keys; empty when nothing was
// chosen. The display, the cursor and the mouse are as they were afterwards.
std::string runMenuBar(UiContext& ui, const MenuBar& bar, bool openFirst);

// The choices a prompt's text offers: every word with a ~marked~ letter becomes an entry
// typing that letter; [~ESC~] becomes "Abort" (Esc) and [~ENTER~] "Save Changes"
// (Enter).
std::vector<MenuItem> promptMenuItems(std::string_view choiceText);
// Those choices as a pop-up menu near the top left; the chosen entry's keys, or empty.
std::string promptMenu(UiContext& ui, std::string_view choiceText);

}  // namespace vx

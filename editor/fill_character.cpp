/*
 * Reads keys until one yields a character to write, letting set and colour changes happen in
 * between. Plain keys are filtered and returned directly; extended keys go through extendedKey,
 * whose 0 means "keep asking". Esc travels back as an ordinary 27, which the caller has to
 * recognise as a cancel.
 */
#include "editor/fill_character.h"

#include "core/bios.h"
#include "core/text_screen.h"
#include "editor/character_sets.h"
#include "editor/colour_dialog.h"
#include "editor/colour_keys.h"
#include "editor/editor.h"
#include "editor/status_line.h"
#include "ui/message_line.h"

namespace vx {
namespace {

constexpr int kFunctionKeys = 10;
constexpr int kAltSetKeys = 10;   // Alt-F1..Alt-F10 choose sets 1-10
constexpr int kCtrlSetKeys = 5;   // Ctrl-F1..Ctrl-F5 choose sets 11-15

bool refusedPlainKey(std::uint8_t key) {
  return key == 0 || key == kBackspace || key == kTab || key == kEnter || key == kCtrlZ;
}

// An extended key while the question waits: a character, or 0 when it only changed a
// set or a colour (or was refused).
std::uint8_t extendedKey(Editor& e, std::uint8_t s) {
  if (s >= scan::F1 && s < scan::F1 + kFunctionKeys)
    return characterSet(e.loop.activeCharacterSet)[static_cast<std::size_t>(s - scan::F1)];
  if (s >= scan::AltF1 && s < scan::AltF1 + kAltSetKeys) {
    // Sets count from 1: Alt-F3 gives set 3. The Ctrl keys continue after the ten Alt sets, so
    // Ctrl-F1 gives 0 + 10 + 1 = 11 and Ctrl-F5 gives 15.
    e.loop.activeCharacterSet = s - scan::AltF1 + 1;
  } else if (s >= scan::CtrlF1 && s < scan::CtrlF1 + kCtrlSetKeys) {
    e.loop.activeCharacterSet = s - scan::CtrlF1 + kAltSetKeys + 1;
  } else if (isColourKey(s)) {
    colourKey(e, s);
  } else if (s == scan::AltA) {
    colourDialog(e);
  } else {
    beep(e.platform);
  }
  return 0;
}

}  // namespace

std::uint8_t readFillCharacter(Editor& e) {
  for (;;) {
    const Key typed = e.ui.keys.readKey();
    const bool shifted = e.platform.shiftDown();
    if (typed.isExtended()) {
      // Saved before the key is handled, because the dialog and the status repaint may move the
      // cursor away from the waiting question.
      const int column = e.platform.display.cursorColumn, row = e.platform.display.cursorRow;
      const std::uint8_t c = extendedKey(e, typed.scan);
      if (c != 0) return c;
      if (!e.area.fullScreenEditing) {
        showColour(e);
        showCharacterSet(e);
      }
      biosSetCursor(e.platform.display, column, row);
      continue;
    }
    std::uint8_t key = typed.code;
    if (refusedPlainKey(key)) {
      beep(e.platform);
      continue;
    }
    if (key == ' ' && shifted) key = kSolidSpace;
    return key;
  }
}

std::uint8_t fillCharPrompt(Editor& e, std::uint8_t option) {
  // The 0 means "no character needed" and stays distinct from Esc, so the fill goes ahead.
  if (option != 'B' && option != 'C') return 0;
  // The cursor waits on the prompt's last blank.
  showMessage(e.ui, "Please Type Fill Character to Use... \b", true, kMessageRow);
  const std::uint8_t c = readFillCharacter(e);
  clearMessageLine(e.ui);
  closePopup(e.ui);
  return c;
}

}  // namespace vx

/*
 * Builds the editor's state around a platform and joins its parts through callbacks, so that key
 * input, messages, help and menus can reach one another.
 */
#include "editor/editor.h"

#include "help/help_screen.h"
#include "ui/menus.h"

namespace vx {

// The callbacks and pointers set here hold this object's address, so an Editor has to stay where
// it was built.
Editor::Editor(Platform& p)
    : platform(p),
      settings(builtInSettings()),
      ui(makeUiContext(p, KeySource{[this] { return readKey(keys, platform); },
                                    [this] { return keyAvailable(keys, platform); }})) {
  ui.statusDirty = true;
  ui.area = &area;
  ui.pen = &colours;
  ui.mouse.buttonMap = settings.mouseButtonMap;
  keys.waitMouseOrKey = [this] { return vx::waitMouseOrKey(ui.mouse, platform, ui.keys.keyAvailable); };
  keys.saveFailed = [this](const std::string& message) { ui.message.pendingMessage = message; };
  keys.statusChanged = [this] { ui.statusDirty = true; };
  keys.showHelp = [this] { showHelp(HelpRequest{ui, keys, helpFile, colourMap}); };
  ui.promptMenu = [this](const std::string& choiceText) { setPendingKeys(keys, promptMenu(ui, choiceText)); };
}

}  // namespace vx

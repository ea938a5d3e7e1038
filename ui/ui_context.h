// What the prompts, the message line and the mouse need, shared by the editor and the
// viewer. The program's key reader comes in as functions, so the editor's macros and
// menu keys pass through every prompt while the viewer reads the keyboard plainly.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/display.h"
#include "core/pc_keys.h"
#include "core/platform.h"
#include "display/mouse_input.h"
#include "display/video.h"
#include "picture/page_store.h"
#include "settings/colour_scheme.h"

namespace vx {

// Keys as the program's key reader delivers them, one whole key per read: an ordinary
// key by its code, an extended key by its scan code (core/pc_keys.h), and Key::none()
// when a mouse event ended the wait.
struct KeySource {
  std::function<Key()> readKey;  // waits for a key
  std::function<bool()> keyAvailable;
};

// The keyboard with nothing in between: what the viewer and the tests read.
inline KeySource plainKeySource(Platform& platform) {
  return KeySource{[&platform] { return Key::of(platform.readKey()); }, [&platform] { return platform.keyWaiting(); }};
}

// A key as prompts take it: letters upper-cased, an extended key given as 0, so that it
// never matches an answer.
inline std::uint8_t readUpperKey(KeySource& keys) {
  Key key;
  while (key.isNone()) key = keys.readKey();
  if (key.isExtended()) return 0;
  return key.code >= 'a' && key.code <= 'z' ? static_cast<std::uint8_t>(key.code - 'a' + 'A') : key.code;
}

// The message line (row 24) and the pop-up box that stands in for it in full-screen
// editing.
struct MessageLine {
  std::string pendingMessage;         // shown at the next pass of the edit loop
  bool popupShown = false;            // the box is up and the rows under it are saved
  std::array<std::uint8_t, 4 * kRowBytes> popupSave{};  // the four rows under the box
  int savedCursorColumn = 1, savedCursorRow = 1;  // where the cursor was when the box opened
  bool twoLine = false;               // the save dialog's two-line box
  bool forceMessageLine = false;      // a list is on screen: messages go to row 24
  std::string choiceText;             // the choices of the prompt being waited on
  int popupRow = 21;                  // 0-based row of the box's top frame line
};

struct UiContext {
  Platform& platform;
  Video video;
  ColourScheme scheme{};
  MessageLine message;
  MouseInput mouse;
  KeySource keys;
  // The editor's edit area and pen, read here and owned there: full-screen editing is the
  // area's flag, and closePopup gives the pen's background back to the console. The
  // viewer has neither (a black background).
  const EditArea* area = nullptr;
  const Colours* pen = nullptr;
  bool popUpMessages = false;         // messages pop up over the picture whatever the area says
  CursorShape startupCursorShape = kCursorUnderline;  // a monochrome display keeps it
  bool statusDirty = false;           // the status line wants a full redraw
  // The editor stops timed waits on a mouse-button release; the viewer only on a key.
  bool releaseEndsWaits = true;
  // Opens the pop-up menu of a prompt's choices when mouse button 2 is released during
  // a prompt; the chosen item comes back as keys through the key reader. Empty: button
  // 2 does nothing.
  std::function<void(const std::string& choiceText)> promptMenu;
};

// Rows 24-25 belong to the picture, so messages pop up over it: in full-screen editing,
// and wherever popUpMessages says so (the viewer; dialogs that hold the rows below).
inline bool messagesPopUp(const UiContext& ui) {
  return ui.popUpMessages || (ui.area != nullptr && ui.area->fullScreenEditing);
}
inline int penBackground(const UiContext& ui) { return ui.pen != nullptr ? ui.pen->currentBackground : 0; }

inline UiContext makeUiContext(Platform& platform, KeySource keys) {
  return UiContext{.platform = platform, .video = Video{platform}, .keys = std::move(keys)};
}

// The mouse operations on the context's mouse (display/mouse_input.h says what they do).
inline void initMouse(UiContext& ui) { initMouse(ui.mouse, ui.platform); }
inline void showPointer(UiContext& ui) { showPointer(ui.mouse, ui.platform); }
inline void hidePointer(UiContext& ui) { hidePointer(ui.mouse, ui.platform); }
inline void setMenuPointer(UiContext& ui) { setMenuPointer(ui.mouse, ui.platform); }
inline void pollMouse(UiContext& ui) { pollMouse(ui.mouse, ui.platform); }
inline void setMousePosition(UiContext& ui, int column, int row) { setMousePosition(ui.mouse, ui.platform, column, row); }
inline void confineMouse(UiContext& ui, int left, int top, int right, int bottom) {
  confineMouse(ui.mouse, ui.platform, left, top, right, bottom);
}
inline void freeMouse(UiContext& ui) { freeMouse(ui.mouse, ui.platform); }
inline bool mouseMoved(const UiContext& ui) { return mouseMoved(ui.mouse); }
inline bool buttonReleased(UiContext& ui, int n) { return buttonReleased(ui.mouse, ui.platform, n); }
inline bool anyButtonReleased(UiContext& ui) { return anyButtonReleased(ui.mouse, ui.platform); }
inline void discardReleases(UiContext& ui) { discardReleases(ui.mouse, ui.platform); }
inline bool waitMouseOrKey(UiContext& ui) { return waitMouseOrKey(ui.mouse, ui.platform, ui.keys.keyAvailable); }

}  // namespace vx

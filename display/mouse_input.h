// The mouse as both programs use it: the driver wrapped into cells and logical buttons,
// and tied to the text cursor. The program puts the mouse on the cursor after every
// cursor movement (setMousePosition), so the mouse stands on the cursor unless the
// person has moved it since: "the mouse moved" means "the mouse cell differs from the
// cell the program last tied it to".
//
// Without a mouse every operation still keeps the mouse cell equal to the cursor, and
// every button query answers false, so callers never test for a mouse themselves.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

namespace vx {

class Platform;

// Logical buttons as bits: button 1 (marks blocks, Enter in prompts), button 2 (menus,
// value picker), button 3 (draw mode).
constexpr std::uint16_t kMouseButton1 = 1, kMouseButton2 = 2, kMouseButton3 = 4;

struct MousePress {
  int column = 1, row = 1;
  std::uint16_t buttons = 0;  // logical
};

struct MouseInput {
  bool present = false;       // a driver answered the last reset
  bool pointerShown = false;
  int column = 1, row = 1;    // the mouse cell; row never below editRows
  std::uint16_t buttons = 0;  // logical buttons held
  std::uint16_t previousButtons = 0;
  MousePress pressSnapshot;   // where the buttons last changed to something held
  // Physical driver button (0 left, 1 right, 2 middle) of logical buttons 1, 2, 3.
  std::array<std::uint8_t, 3> buttonMap{0, 1, 2};

  // The cursor the mouse is tied to: where the program last put the mouse, or where a
  // wait last found it. And the last row the mouse may reach: 23 while the message and
  // status lines are shown, 25 in full-screen editing and in the viewer.
  int cursorColumn = 1, cursorRow = 1;
  int editRows = 23;

  // Releases the driver has counted that a wait has already reported, per physical
  // button; a press and release that arrive between two polls still end a wait.
  std::array<int, 3> releasesReported{};
};

// Resets the driver, notes whether it answered (the pointer is hidden after a reset)
// and puts the mouse at (1, 1). Start-up, and again after a shell.
void initMouse(MouseInput& mouse, Platform& platform);

void showPointer(MouseInput& mouse, Platform& platform);
void hidePointer(MouseInput& mouse, Platform& platform);
// The pointer of the menus and the dialogs that point: character 18 (the up-down
// arrow) black on white, whatever is under it. It stays the pointer's shape until the
// driver is next reset.
void setMenuPointer(MouseInput& mouse, Platform& platform);

// Reads the driver: the mouse cell (row capped at editRows) and the logical buttons.
void pollMouse(MouseInput& mouse, Platform& platform);
// Puts the mouse on the cell and ties it there: every cursor movement ends with it.
void setMousePosition(MouseInput& mouse, Platform& platform, int column, int row);
// Keeps the mouse inside the cells left..right, top..bottom and puts it at (left, top).
void confineMouse(MouseInput& mouse, Platform& platform, int left, int top, int right, int bottom);
// Lets the mouse reach the whole screen again; it stays where it is.
void freeMouse(MouseInput& mouse, Platform& platform);

bool mouseMoved(const MouseInput& mouse);
// Logical button n (1-3) released at least once since the driver was last asked about
// it; asking clears the driver's count, so two releases answer true once.
bool buttonReleased(MouseInput& mouse, Platform& platform, int n);
// Asks about all three buttons (so all counts are cleared); true if any was released.
bool anyButtonReleased(MouseInput& mouse, Platform& platform);
void discardReleases(MouseInput& mouse, Platform& platform);

// Sleeps until the mouse leaves the cursor cell, the buttons change or a key is waiting.
// A mouse event ties the mouse to its new cell (the cursor follows it) and answers
// true; a key answers false and stays unread. keyWaiting is the program's key test (the key reader's, so
// that macro keys count).
bool waitMouseOrKey(MouseInput& mouse, Platform& platform, const std::function<bool()>& keyWaiting);

// Sleeps until some input arrives. A mouse report nobody asked for is taken here, so
// that the next sleep does not return at once because of it.
void sleepForInput(Platform& platform, int timeoutMs = -1);

}  // namespace vx

/*
 * Turns driver pixels and physical button bits into the cells and logical buttons kept in
 * MouseInput. pollMouse refreshes the mouse cell and the held buttons, mouseMoved compares that
 * cell with the cursor cell, and setMousePosition and waitMouseOrKey make the two equal again.
 * Releases are counted by the driver: a wait only notes how many it has reported, while
 * buttonReleased takes them. initMouse has to run first, because present stays false until then.
 */
#include "display/mouse_input.h"

#include <algorithm>

#include "core/cell.h"
#include "core/platform.h"

namespace vx {
namespace {

// Driver coordinates are pixels of a virtual 640 x 200 screen, eight to a cell.
constexpr int driverCoordinate(int cell) { return (cell - 1) * 8; }
// Pixels 0-7 belong to cell 1 and 632-639 to cell 80.
constexpr int cellOf(int coordinate) { return coordinate / 8 + 1; }

int physicalButton(const MouseInput& mouse, int n) { return mouse.buttonMap[static_cast<std::size_t>(n - 1)]; }

// The range test comes first because physicalButton indexes buttonMap with n - 1. A map entry of
// kMouseButtons or more leaves the logical button without a physical one, and it then reads as
// neither held nor released.
bool validButton(const MouseInput& mouse, int n) {
  return n >= 1 && n <= 3 && physicalButton(mouse, n) < kMouseButtons;
}

// A release the driver counted that no wait has reported yet. Looking does not clear
// the driver's count: that stays for buttonReleased to take.
bool unreportedRelease(MouseInput& mouse, const Platform& platform) {
  bool found = false;
  for (int n = 1; n <= 3; ++n) {
    if (!validButton(mouse, n)) continue;
    const auto b = static_cast<std::size_t>(physicalButton(mouse, n));
    const int count = platform.mouse.releaseCount[b];
    // With two releases counted and none reported, 2 > 0 ends the wait and 2 is noted; the next
    // wait finds 2 > 2 false and sleeps until a third arrives. The loop goes on after a find, so
    // one wait reports the releases of all three buttons together.
    if (count > mouse.releasesReported[b]) {
      mouse.releasesReported[b] = count;
      found = true;
    }
  }
  return found;
}

}  // namespace

void initMouse(MouseInput& mouse, Platform& platform) {
  // The reset comes before setMousePosition, which reads present to decide whether the driver is
  // to be moved too.
  mouse.present = platform.mouseReset();
  mouse.pointerShown = false;
  mouse.buttons = mouse.previousButtons = 0;
  mouse.releasesReported = {};
  setMousePosition(mouse, platform, 1, 1);
}

void showPointer(MouseInput& mouse, Platform& platform) {
  if (!mouse.present || mouse.pointerShown) return;
  platform.mouseShow();
  mouse.pointerShown = true;
}

void hidePointer(MouseInput& mouse, Platform& platform) {
  if (!mouse.present || !mouse.pointerShown) return;
  platform.mouseHide();
  mouse.pointerShown = false;
}

void setMenuPointer(MouseInput& mouse, Platform& platform) {
  // A screen mask of 0 drops the cell under the pointer; the cursor mask is the cell.
  constexpr std::uint16_t kScreenMask = 0x0000, kCursorMask = 0x7012;
  if (mouse.present) platform.mouseTextPointer(kScreenMask, kCursorMask);
}

void pollMouse(MouseInput& mouse, Platform& platform) {
  if (!mouse.present) return;
  // Saved before the new state is read, since waitMouseOrKey detects a change by comparing the
  // two. A second poll with the same buttons makes them equal, so a change shows for one poll
  // only.
  mouse.previousButtons = mouse.buttons;
  const MouseStatus status = platform.mouseStatus();
  mouse.column = std::clamp(cellOf(status.x), 1, kColumns);
  // The inner max keeps the upper bound from dropping below 1, which std::clamp does not allow.
  mouse.row = std::clamp(cellOf(status.y), 1, std::max(1, mouse.editRows));
  std::uint16_t logical = 0;
  // With buttonMap {1, 0, 2}, a held left button (driver bit 0) is found at n = 2 and sets logical
  // bit value 2.
  for (int n = 1; n <= 3; ++n)
    if (validButton(mouse, n) && ((status.buttons >> physicalButton(mouse, n)) & 1) != 0)
      logical = static_cast<std::uint16_t>(logical | (1u << (n - 1)));
  mouse.buttons = logical;
  // A partial release counts as well: letting go of button 1 while 2 is held takes a new snapshot
  // with button 2 alone.
  if (mouse.buttons != mouse.previousButtons && mouse.buttons != 0)
    mouse.pressSnapshot = MousePress{mouse.column, mouse.row, mouse.buttons};
}

void setMousePosition(MouseInput& mouse, Platform& platform, int column, int row) {
  if (mouse.present) platform.mouseSetPosition(driverCoordinate(column), driverCoordinate(row));
  mouse.column = mouse.cursorColumn = column;
  mouse.row = mouse.cursorRow = row;
}

void confineMouse(MouseInput& mouse, Platform& platform, int left, int top, int right, int bottom) {
  if (mouse.present) {
    platform.mouseHorizontalLimits(driverCoordinate(left), driverCoordinate(right));
    platform.mouseVerticalLimits(driverCoordinate(top), driverCoordinate(bottom));
  }
  setMousePosition(mouse, platform, left, top);
}

void freeMouse(MouseInput& mouse, Platform& platform) {
  if (!mouse.present) return;
  platform.mouseHorizontalLimits(driverCoordinate(1), driverCoordinate(kColumns));
  platform.mouseVerticalLimits(driverCoordinate(1), driverCoordinate(kRows));
}

bool mouseMoved(const MouseInput& mouse) {
  return mouse.column != mouse.cursorColumn || mouse.row != mouse.cursorRow;
}

bool buttonReleased(MouseInput& mouse, Platform& platform, int n) {
  if (!mouse.present || !validButton(mouse, n)) return false;
  const int b = physicalButton(mouse, n);
  // The query below clears the driver's count, so the reported number must restart with it. Left
  // at 2, it would keep the next two releases from ending a wait.
  mouse.releasesReported[static_cast<std::size_t>(b)] = 0;
  return platform.mouseReleases(b).count > 0;
}

bool anyButtonReleased(MouseInput& mouse, Platform& platform) {
  bool any = false;
  // The call stands left of the || so that it runs for every button; the other way round, the
  // first hit would leave the later counts uncleared.
  for (int n = 1; n <= 3; ++n) any = buttonReleased(mouse, platform, n) || any;
  return any;
}

void discardReleases(MouseInput& mouse, Platform& platform) { anyButtonReleased(mouse, platform); }

bool waitMouseOrKey(MouseInput& mouse, Platform& platform, const std::function<bool()>& keyWaiting) {
  for (;;) {
    // The mouse is looked at before the keyboard, so when both have something the mouse wins and
    // the key is left for a later call.
    if (mouse.present) {
      pollMouse(mouse, platform);
      if (mouseMoved(mouse) || mouse.buttons != mouse.previousButtons || unreportedRelease(mouse, platform)) {
        mouse.cursorColumn = mouse.column;
        mouse.cursorRow = mouse.row;
        return true;
      }
    }
    if (keyWaiting()) return false;
    sleepForInput(platform);
  }
}

void sleepForInput(Platform& platform, int timeoutMs) {
  platform.waitInput(timeoutMs);
  // The status is dropped without touching MouseInput, so the next pollMouse still compares
  // against the old cell and buttons.
  platform.mouseStatus();
}

}  // namespace vx

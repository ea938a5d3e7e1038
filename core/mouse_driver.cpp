/*
 * Keeps the mouse state a program reads: position, held buttons, pointer count and releases.
 * physicalEvent feeds it, and the other functions read or adjust the same fields. Outside reset,
 * position changes go through setPosition, which applies the current limits.
 */
#include "core/mouse_driver.h"

#include <algorithm>

namespace vx {

bool MouseDriver::reset() {
  if (!installed) return false;
  x = 320;
  y = 96;
  buttons = 0;
  showCount = -1;
  releaseCount = {};
  minX = 0;
  maxX = 632;
  minY = 0;
  maxY = 192;
  screenMask = kDefaultScreenMask;
  cursorMask = kDefaultCursorMask;
  return true;
}

void MouseDriver::show() {
  // The count stops at 0, so repeated shows do not add up, but hides do: from 0, two hides need
  // two shows.
  if (installed && showCount < 0) ++showCount;
}

void MouseDriver::hide() {
  if (installed) --showCount;
}

MouseStatus MouseDriver::status() const { return MouseStatus{x, y, buttons}; }

void MouseDriver::setPosition(int px, int py) {
  x = std::clamp(px, minX, maxX) & ~7;
  y = std::clamp(py, minY, maxY) & ~7;
}

MouseReleases MouseDriver::releases(int button) {
  if (button < 0 || button >= kMouseButtons) return {};
  MouseReleases r{releaseCount[button], releaseX[button], releaseY[button]};
  releaseCount[button] = 0;
  return r;
}

void MouseDriver::setHorizontalLimits(int lo, int hi) {
  // Sorted because std::clamp requires its lower bound not to exceed the upper.
  minX = std::min(lo, hi);
  maxX = std::max(lo, hi);
  setPosition(x, y);
}

void MouseDriver::setVerticalLimits(int lo, int hi) {
  minY = std::min(lo, hi);
  maxY = std::max(lo, hi);
  setPosition(x, y);
}

void MouseDriver::setTextPointer(std::uint16_t screen, std::uint16_t cursor) {
  if (!installed) return;
  screenMask = screen;
  cursorMask = cursor;
}

void MouseDriver::physicalEvent(int column, int row, std::uint16_t heldButtons) {
  // Moved first, so a release found below is recorded at the new cell.
  setPosition((column - 1) * 8, (row - 1) * 8);
  for (int b = 0; b < kMouseButtons; ++b) {
    const bool was = (buttons >> b) & 1;
    const bool now = (heldButtons >> b) & 1;
    if (was && !now) {
      ++releaseCount[b];
      releaseX[b] = x;
      releaseY[b] = y;
    }
  }
  buttons = heldButtons & 7;
}

}  // namespace vx

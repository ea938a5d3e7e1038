// The mouse driver (interrupt 33 hex functions 0-8) as the programs see it. The backends
// feed physical events in; the programs read positions, buttons and release counts.
#pragma once
#include <array>
#include <cstdint>

namespace vx {

// Physical driver buttons: bit 0 left, bit 1 right, bit 2 middle.
constexpr int kMouseButtons = 3;

constexpr std::uint16_t kDefaultScreenMask = 0xFFFF, kDefaultCursorMask = 0x7700;

struct MouseStatus {
  int x = 0, y = 0;              // driver coordinates: pixel = (cell - 1) x 8
  std::uint16_t buttons = 0;     // physical buttons held
};

struct MouseReleases {
  int count = 0;                 // releases since last asked
  int x = 0, y = 0;              // position of the last release
};

struct MouseDriver {
  bool installed = true;
  int x = 320, y = 96;
  std::uint16_t buttons = 0;
  int showCount = -1;            // the pointer shows while this is 0
  std::array<int, kMouseButtons> releaseCount{};
  std::array<int, kMouseButtons> releaseX{}, releaseY{};
  int minX = 0, maxX = 632, minY = 0, maxY = 192;
  // The text pointer: the cell under it shows as (cell AND screenMask) XOR cursorMask,
  // character in the low byte. A reset gives the pointer that inverts the colours.
  std::uint16_t screenMask = kDefaultScreenMask, cursorMask = kDefaultCursorMask;

  bool pointerVisible() const { return installed && showCount >= 0; }
  int column() const { return x / 8 + 1; }
  int row() const { return y / 8 + 1; }

  // Function 0: reset. Answers whether a driver is present.
  bool reset();
  void show();                                   // function 1
  void hide();                                   // function 2
  MouseStatus status() const;                    // function 3
  void setPosition(int px, int py);              // function 4
  MouseReleases releases(int button);            // function 6 (clears the count)
  void setHorizontalLimits(int lo, int hi);      // function 7
  void setVerticalLimits(int lo, int hi);        // function 8
  void setTextPointer(std::uint16_t screen, std::uint16_t cursor);  // function 10, software pointer
  // The cell (character low, attribute high) as it shows under the pointer.
  std::uint16_t pointerCell(std::uint16_t cell) const {
    return static_cast<std::uint16_t>((cell & screenMask) ^ cursorMask);
  }

  // A physical event from the backend: the mouse stands on (column, row) with these
  // buttons held.
  void physicalEvent(int column, int row, std::uint16_t heldButtons);
};

}  // namespace vx

// The fixed visiting orders of the entry scans: each turns a rectangle into the
// sequence of places a scan visits. Some orders (Angle, Pyramid) also pass places
// outside the rectangle; the scan skips those. Scramble has no fixed order and lives
// with the scan itself.
#pragma once
#include <span>
#include <string_view>
#include <vector>

namespace vx {

// 1-based, inclusive.
struct ScanRect {
  int left = 1, top = 1, right = 80, bottom = 25;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct ScanPlace {
  int column = 0, row = 0;
  bool operator==(const ScanPlace&) const = default;
};

using VisitingOrder = void (*)(ScanRect, std::vector<ScanPlace>&);

struct ScanMethod {
  char key;               // the dialog's key
  std::string_view name;  // echoed when chosen
  VisitingOrder order;    // null for Scramble
};

constexpr char kScrambleKey = 'S';

// The ten methods in the dialog's order.
std::span<const ScanMethod> scanMethods();
// The method of a key, or null.
const ScanMethod* scanMethod(char key);

// The places a fixed-order method visits over the rectangle, in order.
std::vector<ScanPlace> visitingOrder(const ScanMethod& method, ScanRect r);

}  // namespace vx

#include "animation/scan_orders.h"

#include <array>

#include "core/cell.h"

namespace vx {
namespace {

using Places = std::vector<ScanPlace>;

void top(ScanRect r, Places& out) {
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) out.push_back({x, y});
}

void bottom(ScanRect r, Places& out) {
  for (int y = r.bottom; y >= r.top; --y)
    for (int x = r.right; x >= r.left; --x) out.push_back({x, y});
}

void left(ScanRect r, Places& out) {
  for (int x = r.left; x <= r.right; ++x)
    for (int y = r.top; y <= r.bottom; ++y) out.push_back({x, y});
}

void right(ScanRect r, Places& out) {
  for (int x = r.right; x >= r.left; --x)
    for (int y = r.bottom; y >= r.top; --y) out.push_back({x, y});
}

// The diagonals of the whole screen, each from its top end.
void angle(ScanRect, Places& out) {
  for (int d = 2; d <= kColumns + kRows; ++d)
    for (int y = 1; y <= kRows; ++y) out.push_back({d - y, y});
}

// Odd rows of the rectangle sweep left to right while even rows sweep right to left,
// all rows at once.
void gate(ScanRect r, Places& out) {
  for (int x = r.left; x <= r.right; ++x)
    for (int y = r.top; y <= r.bottom; ++y) out.push_back({(y - r.top) % 2 == 0 ? x : r.left + r.right - x, y});
}

// A roof line climbing to the middle column and descending after it, starting on the
// bottom row and moving left and up pass by pass.
void pyramid(ScanRect r, Places& out) {
  const int width = r.right - r.left + 1;
  const int middle = r.left + width / 2;
  for (int d = width / 2; d >= -kRows; --d) {
    int y = r.bottom;
    for (int x = r.left + d; x <= r.right; ++x) {
      out.push_back({x, y});
      y += x < middle ? -1 : 1;
    }
  }
}

// A clockwise spiral from the outer edge inwards. The end is tested only after all
// four sides, so a rectangle one row high (or one column wide) is swept back again.
void squares(ScanRect r, Places& out) {
  int x1 = r.left, y1 = r.top, x2 = r.right, y2 = r.bottom;
  do {
    for (int x = x1; x <= x2; ++x) out.push_back({x, y1});
    ++y1;
    for (int y = y1; y <= y2; ++y) out.push_back({x2, y});
    --x2;
    for (int x = x2; x >= x1; --x) out.push_back({x, y2});
    --y2;
    for (int y = y2; y >= y1; --y) out.push_back({x1, y});
    ++x1;
  } while (y2 >= y1 && x2 >= x1);
}

void wiggle(ScanRect r, Places& out) {
  for (int y = r.top; y <= r.bottom; ++y) {
    if ((y - r.top) % 2 == 0) {
      for (int x = r.left; x <= r.right; ++x) out.push_back({x, y});
    } else {
      for (int x = r.right; x >= r.left; --x) out.push_back({x, y});
    }
  }
}

constexpr std::array<ScanMethod, 10> kMethods{{
    {'T', "Top", top},
    {'B', "Bottom", bottom},
    {'L', "Left", left},
    {'R', "Right", right},
    {kScrambleKey, "Scramble", nullptr},
    {'A', "Angle", angle},
    {'G', "Gate", gate},
    {'P', "Pyramid", pyramid},
    {'Q', "Squares", squares},
    {'W', "Wiggle", wiggle},
}};

}  // namespace

std::span<const ScanMethod> scanMethods() { return kMethods; }

const ScanMethod* scanMethod(char key) {
  for (const ScanMethod& m : kMethods)
    if (m.key == key) return &m;
  return nullptr;
}

std::vector<ScanPlace> visitingOrder(const ScanMethod& method, ScanRect r) {
  std::vector<ScanPlace> places;
  if (method.order != nullptr) method.order(r, places);
  return places;
}

}  // namespace vx

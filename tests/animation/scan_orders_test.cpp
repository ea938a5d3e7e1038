// The visiting orders of the entry scans, as the scan sees them: the places inside the
// rectangle, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "animation/scan_orders.h"

namespace vx {
namespace {

std::vector<ScanPlace> inside(char key, ScanRect r) {
  std::vector<ScanPlace> places;
  for (const ScanPlace& p : visitingOrder(*scanMethod(key), r))
    if (r.contains(p.column, p.row)) places.push_back(p);
  return places;
}

TEST(ScanOrders, EachOrderVisitsAsListed) {
  struct Case {
    char key;
    ScanRect r;
    std::vector<ScanPlace> expect;
  };
  const ScanRect small{5, 5, 7, 6};  // 3 columns, 2 rows
  const Case cases[] = {
      {'T', small, {{5, 5}, {6, 5}, {7, 5}, {5, 6}, {6, 6}, {7, 6}}},
      {'B', small, {{7, 6}, {6, 6}, {5, 6}, {7, 5}, {6, 5}, {5, 5}}},
      {'L', small, {{5, 5}, {5, 6}, {6, 5}, {6, 6}, {7, 5}, {7, 6}}},
      {'R', small, {{7, 6}, {7, 5}, {6, 6}, {6, 5}, {5, 6}, {5, 5}}},
      {'W', small, {{5, 5}, {6, 5}, {7, 5}, {7, 6}, {6, 6}, {5, 6}}},
      {'A', {10, 5, 12, 6}, {{10, 5}, {11, 5}, {10, 6}, {12, 5}, {11, 6}, {12, 6}}},
      {'G', {3, 8, 6, 9}, {{3, 8}, {6, 9}, {4, 8}, {5, 9}, {5, 8}, {4, 9}, {6, 8}, {3, 9}}},
      {'Q', {5, 5, 7, 7}, {{5, 5}, {6, 5}, {7, 5}, {7, 6}, {7, 7}, {6, 7}, {5, 7}, {5, 6}, {6, 6}}},
      // One row high: back again from the second-last cell to the first.
      {'Q', {1, 1, 4, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}}},
      // One column wide: back up from the second-last cell to the second.
      {'Q', {5, 1, 5, 4}, {{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 3}, {5, 2}}},
      {'P', {1, 1, 5, 3}, {{3, 3}, {2, 3}, {3, 2}, {4, 3}, {1, 3}, {2, 2}, {3, 1}, {4, 2}, {5, 3}, {1, 2}, {2, 1},
                           {4, 1}, {5, 2}, {1, 1}, {5, 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(inside(c.key, c.r), c.expect) << c.key;
}

// Every method but Squares visits each cell of any rectangle exactly once; Squares
// visits each at least once.
TEST(ScanOrders, EveryCellOfARectangleIsVisited) {
  std::mt19937 random(6);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int i = 0; i < 200; ++i) {
    const int left = pick(1, 80), top = pick(1, 25);
    const ScanRect r{left, top, pick(left, 80), pick(top, 25)};
    for (const ScanMethod& m : scanMethods()) {
      if (m.order == nullptr) continue;
      std::map<std::pair<int, int>, int> seen;
      for (const ScanPlace& p : inside(m.key, r)) ++seen[{p.column, p.row}];
      ASSERT_EQ(static_cast<int>(seen.size()), (r.right - r.left + 1) * (r.bottom - r.top + 1)) << m.key;
      if (m.key == 'Q') continue;
      for (const auto& [place, count] : seen) ASSERT_EQ(count, 1) << m.key << " at " << place.first << "," << place.second;
    }
  }
}

}  // namespace
}  // namespace vx

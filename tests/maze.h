// A full page of corridors walled by line characters, for paint tests and benchmarks:
// a perfect maze, so every open cell reaches every other one by exactly one way, and
// its corridors are long and winding, which is what makes a flood need many seeds.
#pragma once
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "core/cell.h"

namespace vx::test {

constexpr std::uint8_t kMazeCross = 197, kMazeVertical = 179, kMazeHorizontal = 196;
constexpr Attribute kMazeAttribute = 0x07;

// Open cells lie at odd columns 1-79 and odd rows 1-25; the cells between two of them
// are opened where the carving passed. Column 80 is all wall.
inline Page mazePage(unsigned seed) {
  constexpr int kRoomColumns = kColumns / 2, kRoomRows = (kRows + 1) / 2;
  Page page{};
  for (int y = 1; y <= kRows; ++y)
    for (int x = 1; x <= kColumns; ++x) {
      const bool evenX = x % 2 == 0, evenY = y % 2 == 0;
      const std::uint8_t c = evenX && evenY ? kMazeCross : evenX ? kMazeVertical : evenY ? kMazeHorizontal : ' ';
      setCellAt(page, x, y, makeCell(c, kMazeAttribute));
    }
  std::mt19937 random(seed);
  std::vector<bool> carved(kRoomColumns * kRoomRows, false);
  std::vector<std::pair<int, int>> path{{0, 0}};
  carved[0] = true;
  while (!path.empty()) {
    const auto [rx, ry] = path.back();
    std::vector<std::pair<int, int>> next;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = rx + dx, ny = ry + dy;
      if (nx >= 0 && nx < kRoomColumns && ny >= 0 && ny < kRoomRows && !carved[ny * kRoomColumns + nx])
        next.push_back({nx, ny});
    }
    if (next.empty()) {
      path.pop_back();
      continue;
    }
    const auto [nx, ny] = next[random() % next.size()];
    carved[ny * kRoomColumns + nx] = true;
    // The wall between the two rooms opens.
    setCellAt(page, rx + nx + 1, ry + ny + 1, makeCell(' ', kMazeAttribute));
    path.push_back({nx, ny});
  }
  return page;
}

}  // namespace vx::test

// How much of the free memory goes to Pages and how much to the animation records,
// decided once at start-up before anything is allocated.
#pragma once
#include <cstdint>

#include "core/cell.h"

namespace vx {

constexpr std::uint32_t kMinimumFreeMemory = 10000;
// The most records a recording may hold, memory permitting: record numbers stay far
// below the largest int, and the save file stores the counters in 32 bits.
constexpr int kMostAnimationRecords = 1 << 30;

struct MemoryBudget {
  bool enough = false;     // false: start-up stops with the insufficient-memory message
  int kbytesShort = 0;     // for that message: how many more kbytes to free
  int pageCount = 0;       // Pages granted, 1-8
  int capacity = 0;        // animation records granted
};

// What a program spends on each Page and on each hundred animation records.
struct MemoryCosts {
  std::uint32_t perPage = 0;
  std::uint32_t perHundredRecords = 0;
};
// The editor keeps a restore copy of every Page and the recording's undo snapshot.
constexpr MemoryCosts kEditorMemoryCosts{.perPage = 2 * kPageBytes, .perHundredRecords = 2 * 100 * 4};
// The viewer keeps one buffer a Page and one array of 4-byte records.
constexpr MemoryCosts kViewerMemoryCosts{.perPage = kPageBytes, .perHundredRecords = 100 * 4};

// freeBytes is the largest free block; configuredPages and configuredCapacity are the
// built-in settings (8 Pages, and as many records as memory allows). The records are
// only a bound here: the recording allocates them as it grows.
MemoryBudget planMemory(std::uint32_t freeBytes, int configuredPages, int configuredCapacity,
                        const MemoryCosts& costs = kEditorMemoryCosts);

}  // namespace vx

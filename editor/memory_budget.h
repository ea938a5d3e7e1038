// How much of the free memory goes to Pages and how much to the animation records,
// decided once at start-up before anything is allocated.
#pragma once
#include <cstdint>

namespace vx {

constexpr std::uint32_t kMinimumFreeMemory = 10000;

struct MemoryBudget {
  bool enough = false;     // false: start-up stops with the insufficient-memory message
  int kbytesShort = 0;     // for that message: how many more kbytes to free
  int pageCount = 0;       // Pages granted, 1-8
  int capacity = 0;        // animation records granted
};

// freeBytes is the largest free block; configuredPages and configuredCapacity are the
// built-in settings (8 Pages, 16000 records).
MemoryBudget planMemory(std::uint32_t freeBytes, int configuredPages, int configuredCapacity);

}  // namespace vx

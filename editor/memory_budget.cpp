#include "editor/memory_budget.h"

#include <algorithm>

#include "editor/page_store.h"

namespace vx {

namespace {

constexpr std::uint32_t kPageCost = 2 * kPageBytes;  // the image and its restore copy
constexpr int kRecordStep = 100;
constexpr std::uint32_t kRecordStepCost = 2 * kRecordStep * 4;  // two arrays of 4-byte records

}  // namespace

MemoryBudget planMemory(std::uint32_t freeBytes, int configuredPages, int configuredCapacity) {
  MemoryBudget budget;
  if (freeBytes < kMinimumFreeMemory) {
    budget.kbytesShort = 11 - static_cast<int>(freeBytes / 1024);
    return budget;
  }
  budget.enough = true;
  // Pages come first: a picture needs them, an animation only helps. Each grant leaves
  // something over, so the program's own needs are never eaten up to the last byte.
  std::uint32_t left = freeBytes;
  const int pagesWanted = std::clamp(configuredPages, 1, kMaxPages);
  while (budget.pageCount < pagesWanted && left > kPageCost) {
    left -= kPageCost;
    ++budget.pageCount;
  }
  const int recordsWanted = std::max(configuredCapacity, 0);
  int granted = 0;
  while (granted < recordsWanted && left > kRecordStepCost) {
    left -= kRecordStepCost;
    granted += kRecordStep;
  }
  budget.capacity = std::min(granted, recordsWanted);
  return budget;
}

}  // namespace vx

#include "settings/memory_budget.h"

#include <algorithm>

#include "picture/page_store.h"

namespace vx {

namespace {

constexpr int kRecordStep = 100;
// The shortfall is told as this many kbytes less the free ones.
constexpr int kKbytesToAsk = 11;

}  // namespace

MemoryBudget planMemory(std::uint32_t freeBytes, int configuredPages, int configuredCapacity,
                        const MemoryCosts& costs) {
  MemoryBudget budget;
  if (freeBytes < kMinimumFreeMemory) {
    budget.kbytesShort = kKbytesToAsk - static_cast<int>(freeBytes / 1024);
    return budget;
  }
  budget.enough = true;
  // Pages come first: a picture needs them, an animation only helps. Each grant leaves
  // something over, so the program's own needs are never eaten up to the last byte.
  std::uint32_t left = freeBytes;
  const int pagesWanted = std::clamp(configuredPages, 1, kMaxPages);
  while (budget.pageCount < pagesWanted && left > costs.perPage) {
    left -= costs.perPage;
    ++budget.pageCount;
  }
  // Steps of a hundred records, each granted while more than its cost remains.
  const int recordsWanted = std::clamp(configuredCapacity, 0, kMostAnimationRecords);
  const std::uint64_t cost = costs.perHundredRecords;
  const std::uint64_t steps = left == 0 ? 0 : cost == 0 ? std::uint64_t{kMostAnimationRecords} : (left - 1) / cost;
  budget.capacity = static_cast<int>(std::min<std::uint64_t>(steps * kRecordStep, static_cast<std::uint64_t>(recordsWanted)));
  return budget;
}

}  // namespace vx

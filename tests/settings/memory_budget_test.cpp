#include "settings/memory_budget.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(MemoryBudget, PagesFirstThenAnimationRecordsFromWhatIsLeft) {
  struct Case { std::uint32_t freeBytes; int pages, capacity, pageCount, records; };
  const Case cases[] = {
      {30000, 8, 16000, 3, 700},      // 30000 -> 22000 -> 14000 -> 6000, then 7 steps of 100
      {16000, 8, 16000, 1, 900},      // exactly 8000 left is not more than 8000: one Page
      {16001, 8, 16000, 2, 0},        // 1 byte left: no records at all
      {10000, 8, 16000, 1, 200},      // the least that starts: 2000 left, 800 each while more than 800
      {1000000, 8, 16000, 8, 16000},  // plenty: everything wanted
      {1000000, 3, 150, 3, 150},      // never more than configured, even within a step
      {1000000, 12, 16000, 8, 16000}, // the store has eight slots
      // Built in, only memory bounds the records: a megabyte, then the most the figure says.
      {1000000, 8, kMostAnimationRecords, 8, 116900},
      {0xFFFFFFFF, 8, kMostAnimationRecords, 8, 536862900},
  };
  for (const Case& c : cases) {
    const MemoryBudget b = planMemory(c.freeBytes, c.pages, c.capacity);
    EXPECT_TRUE(b.enough) << c.freeBytes;
    EXPECT_EQ(b.pageCount, c.pageCount) << c.freeBytes;
    EXPECT_EQ(b.capacity, c.records) << c.freeBytes;
  }
}

TEST(MemoryBudget, TooLittleMemoryRefusesAndSaysHowManyKbytesAreMissing) {
  struct Case { std::uint32_t freeBytes; int kbytesShort; };
  const Case cases[] = {{9999, 2}, {0, 11}, {1023, 11}, {1024, 10}};
  for (const Case& c : cases) {
    const MemoryBudget b = planMemory(c.freeBytes, 8, 16000);
    EXPECT_FALSE(b.enough) << c.freeBytes;
    EXPECT_EQ(b.kbytesShort, c.kbytesShort) << c.freeBytes;
    EXPECT_EQ(b.pageCount, 0) << c.freeBytes;
  }
}

}  // namespace
}  // namespace vx

/*
 * Checks the bounds and the repeatability of RandomState. The seeds are fixed, so each run draws
 * the same numbers and a failure can be reproduced.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;

TEST(RandomTest, IntegerRangeExcludesTheTopAndEmptyRangesGiveTheMinimum) {
  RandomState r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(r.Range(0, 4));
  // The top, 4, must never appear, and 2000 draws are plenty to meet all four other values.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(r.Range(5, 5), 5);
  // A reversed range counts as empty and gives its first argument.
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(-3, -2), -3);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
  RandomState r(11);
  for (int i = 0; i < 5000; ++i) {
    float v = r.Range(-0.75f, 0.75f);
    ASSERT_GE(v, -0.75f);
    ASSERT_LE(v, 0.75f);
    float u = r.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  RandomState a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextU32();
    ASSERT_EQ(x, b.NextU32());
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);
}

/*
 * Checks that a seed fixes the random sequence and that integer and float ranges keep their
 * different bounds.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

using namespace roll;

TEST(Random, OneSeedGivesOneSequence) {
  std::vector<std::uint32_t> a, b;
  Random::InitState(42);
  for (int i = 0; i < 16; ++i) a.push_back(Random::NextUInt());
  Random::InitState(42);
  for (int i = 0; i < 16; ++i) b.push_back(Random::NextUInt());
  EXPECT_EQ(a, b);
  Random::InitState(43);
  EXPECT_NE(Random::NextUInt(), a[0]);
}

TEST(Random, IntRangeIsHalfOpenAndFloatRangeIsClosed) {
  Random::InitState(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    // With 2000 draws from three values, missing an end would mean that the range is wrong, not
    // that luck was bad.
    sawLow |= v == 0;
    sawHigh |= v == 2;
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range returns its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
  for (int i = 0; i < 100; ++i) {
    // The first argument stays the inclusive end, so 5 can come up and 2 cannot.
    int v = Random::Range(5, 2);  // reversed: (2, 5]
    ASSERT_GT(v, 2);
    ASSERT_LE(v, 5);
  }
}

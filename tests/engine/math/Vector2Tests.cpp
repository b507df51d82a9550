/*
 * Checks the 2D vector at its numeric limits and its angle, movement and indexing rules. EXPECT_EQ
 * on vectors goes through their tolerant operator==, so those checks are not bit-exact.
 */
#include "engine/math/Vector2.h"

#include <gtest/gtest.h>

#include <stdexcept>

using roll::Vector2;

TEST(Vector2, NormalizedThresholdIsOnTheLength) {
  // A length of 1e-5 still gives zero; just above it, the vector is normalised.
  EXPECT_EQ(Vector2(1e-5f, 0.0f).normalized(), Vector2::zero());
  EXPECT_EQ(Vector2(0.0f, 1.001e-5f).normalized(), Vector2::up());
  EXPECT_EQ(Vector2(8e-6f, 8e-6f).normalized(), Vector2(0.70710678f, 0.70710678f));
  EXPECT_EQ(Vector2(-3, 4).normalized(), Vector2(-0.6f, 0.8f));
}

TEST(Vector2, EqualityToleratesSquaredDistanceBelow1e10) {
  // Squared distances: 9.8e-11 here, about 1.02e-10 on the next line.
  EXPECT_TRUE(Vector2::zero() == Vector2(9.9e-6f, 0.0f));
  EXPECT_TRUE(Vector2::zero() != Vector2(0.0f, 1.01e-5f));
}

TEST(Vector2, SignedAngleIsPositiveCounterClockwise) {
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right(), Vector2::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2(1, 1), Vector2(-1, -1)), 180.0f);
  EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f);
}

TEST(Vector2, MoveTowardsStopsAtTarget) {
  // The target is 5 away, so a step of 2.5 goes halfway.
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(3, 4), 2.5f), Vector2(1.5f, 2.0f));
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(3, 4), 9.0f), Vector2(3, 4));
  EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
}

TEST(Vector2, IndexOutsideXyThrows) {
  Vector2 v(1, 2);
  v[1] = 3.0f;
  EXPECT_EQ(v.y, 3.0f);
  EXPECT_THROW(v[2], std::out_of_range);
}

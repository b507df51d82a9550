/*
 * Checks the scalar helpers in Mathf, mostly through tables of inputs and expected results, with
 * the weight on edge cases: swapped bounds, negative input, equal ends, halves and angles that
 * cross 360. The SmoothDamp tests instead run a short simulation. They feed each result and the
 * velocity, which is updated by reference, back into the next call, as a game loop would.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

using roll::Mathf;

TEST(Mathf, ClampKeepsOrderOfChecksWhenMinExceedsMax) {
  struct Case {
    float v, min, max, expected;
  };
  const Case cases[] = {
      {5.0f, 0.0f, 10.0f, 5.0f},
      {-1.0f, 0.0f, 10.0f, 0.0f},
      {11.0f, 0.0f, 10.0f, 10.0f},
      // min > max: v < min wins first, otherwise v > max, no swapping of the bounds.
      {5.0f, 10.0f, 0.0f, 10.0f},
      {-1.0f, 10.0f, 0.0f, 10.0f},
      {12.0f, 10.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Clamp(c.v, c.min, c.max), c.expected) << c.v << " in [" << c.min << ", " << c.max << "]";
    // The values are whole numbers, so the casts lose nothing and the int version must agree.
    EXPECT_EQ(Mathf::Clamp(static_cast<int>(c.v), static_cast<int>(c.min), static_cast<int>(c.max)),
              static_cast<int>(c.expected));
  }
}

TEST(Mathf, RepeatWrapsNegativeValuesIntoRange) {
  struct Case {
    float t, length, expected;
  };
  // The result lies in [0, length), so 3 with length 3 wraps to 0. For -7 and 2.5, three lengths
  // are added: -7 + 7.5 = 0.5.
  const Case cases[] = {
      {5.0f, 3.0f, 2.0f},  {-1.0f, 3.0f, 2.0f}, {-3.0f, 3.0f, 0.0f}, {3.0f, 3.0f, 0.0f},
      {-0.5f, 2.0f, 1.5f}, {7.5f, 2.5f, 0.0f},  {-7.0f, 2.5f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.expected) << c.t << " % " << c.length;
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
  // With length 2 the pattern repeats every 4: 3 is on the way back at 1, and -1 mirrors to 1.
  const float ts[] = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, -1.0f};
  const float expected[] = {0.0f, 1.0f, 2.0f, 1.0f, 0.0f, 1.0f, 1.0f};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(Mathf::PingPong(ts[i], 2.0f), expected[i]) << ts[i];
}

TEST(Mathf, ApproximatelyIsRelativeWithATinyAbsoluteFloor) {
  struct Case {
    float a, b;
    bool expected;
  };
  // The tolerance grows with the values: 0.5 apart counts as equal at 1e6, while 0.00001 apart
  // does not at 1. Near zero only the tiny floor is left, so 1e-30 already differs from 0.
  const Case cases[] = {
      {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},      {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2.0f, false},
      {0.0f, 0.0f, true},         {0.0f, Mathf::Epsilon, true}, {0.0f, 1e-30f, false},     {-2.0f, -2.0f - 1e-7f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
}

TEST(Mathf, LerpClampsTAndInverseLerpHandlesEqualEnds) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -3.0f), 2.0f);
  // Without the clamp, 2 + (4 - 2) * 2 = 6.
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.5f), 0.75f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // Ends in falling order work too: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
  // Equal ends would divide 0 by 0; the result is defined as 0.
  EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
}

TEST(Mathf, MoveTowardsStopsAtTarget) {
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  // A negative step moves away from the target.
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(5.0f, 10.0f, -1.0f), 4.0f);
}

TEST(Mathf, AnglesGoTheShortWayRound) {
  struct Case {
    float current, target, delta;
  };
  // The difference is the shorter turn, and half a turn comes out as +180, never -180: both -180
  // and 540 give 180.
  const Case cases[] = {
      {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f},  {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f},
      {0.0f, 540.0f, 180.0f},  {1080.0f, 90.0f, 90.0f}, {-45.0f, 45.0f, 90.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;

  // 350 plus half of the 20 degree turn. The result is not wrapped, so it is 360 rather than 0,
  // and 370 below rather than 10.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 5.0f), 370.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // Once the target is within reach it is returned as given, so this is 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(Mathf, RoundingHalvesGoToEven) {
  struct Case {
    float f;
    int round, floor, ceil;
  };
  // Only exact halves go to the even neighbor: 0.5 and 2.5 round down, 1.5 and 3.5 up, while
  // 2.4999 and 2.5001 go to the nearest.
  const Case cases[] = {
      {0.5f, 0, 0, 1},     {1.5f, 2, 1, 2},     {2.5f, 2, 2, 3},    {3.5f, 4, 3, 4},    {-0.5f, 0, -1, 0},
      {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {2.4999f, 2, 2, 3}, {2.5001f, 3, 2, 3}, {-7.0f, -7, -7, -7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.f), c.round) << c.f;
    EXPECT_EQ(Mathf::FloorToInt(c.f), c.floor) << c.f;
    EXPECT_EQ(Mathf::CeilToInt(c.f), c.ceil) << c.f;
  }
}

TEST(Mathf, SignTreatsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(SmoothDamp, SettlesOnTargetWithoutOvershoot) {
  float current = 0.0f;
  float velocity = 0.0f;
  float highest = 0.0f;
  // 180 frames of 1/60 s are 3 s, ten times the smoothing time, which is long enough to settle.
  for (int frame = 0; frame < 180; ++frame) {
    current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    highest = Mathf::Max(highest, current);
  }
  EXPECT_NEAR(current, 10.0f, 1e-3f);
  // Tracked over all frames, because the final value alone would hide an overshoot that came back.
  EXPECT_LE(highest, 10.0f);
  EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(SmoothDamp, MaxSpeedCapsTheStep) {
  float current = 0.0f;
  float velocity = 0.0f;
  const float dt = 0.1f;
  for (int frame = 0; frame < 20; ++frame) {
    const float next = Mathf::SmoothDamp(current, 1000.0f, velocity, 0.5f, 2.0f, dt);
    // At speed 2 a step of 0.1 s may cover 0.2; the 1e-4 allows for float rounding. Twenty such
    // steps reach about 4 of 1000, so the target never comes near enough to slow the motion.
    EXPECT_LE(next - current, 2.0f * dt + 1e-4f) << "frame " << frame;
    current = next;
  }
  // A function that never moved would pass the cap check, so some progress is required.
  EXPECT_GT(current, 0.0f);
}

TEST(SmoothDamp, ZeroDeltaTimeKeepsVelocityFinite) {
  float velocity = 0.0f;
  // A velocity worked out as distance over time would be 0 / 0 here.
  EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
  EXPECT_TRUE(std::isfinite(velocity));

  // The same with motion under way and distance left to cover: no time passes, so the position
  // must not change.
  velocity = 2.0f;
  EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
  EXPECT_TRUE(std::isfinite(velocity));
}

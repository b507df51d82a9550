/*
 * Checks the 3D vector: the small-length and equality thresholds, the left-handed cross product
 * and signed angles, projections, clamped movement, component helpers and conversion to and from
 * the 2D type. EXPECT_EQ on vectors uses the tolerant operator== that one of the tests pins down,
 * so a change to that tolerance also changes how strict the other tests are.
 */
#include "engine/math/Vector3.h"

#include "MathAsserts.h"

#include <gtest/gtest.h>

#include <stdexcept>

using roll::Vector3;

TEST(Vector3, NormalizedThresholdIsOnTheLength) {
  struct Case {
    Vector3 v, expected;
  };
  const Case cases[] = {
      {{1e-5f, 0.0f, 0.0f}, Vector3::zero()},
      {{1.001e-5f, 0.0f, 0.0f}, Vector3::right()},
      {{0.0f, 0.0f, -2e-5f}, Vector3::back()},
      // Length 1.13e-5 although no single component and not the squared length reaches 1e-5.
      {{8e-6f, 0.0f, 8e-6f}, Vector3(0.70710678f, 0.0f, 0.70710678f)},
      {{0.0f, 0.0f, 0.0f}, Vector3::zero()},
      {{3.0f, 0.0f, 4.0f}, Vector3(0.6f, 0.0f, 0.8f)},
  };
  for (const Case& c : cases) {
    EXPECT_VEC3_NEAR(c.v.normalized(), c.expected, 1e-6f);
    // The in-place form must follow the same threshold, including the collapse to zero.
    Vector3 v = c.v;
    v.Normalize();
    EXPECT_VEC3_NEAR(v, c.expected, 1e-6f);
  }
}

TEST(Vector3, EqualityToleratesSquaredDistanceBelow1e10) {
  const Vector3 base(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(Vector3::zero() == Vector3(9.9e-6f, 0.0f, 0.0f));
  EXPECT_FALSE(Vector3::zero() == Vector3(1.01e-5f, 0.0f, 0.0f));
  // The tolerance applies to the whole distance, not to each component: 2 * (7e-6)² = 9.8e-11 is
  // below 1e-10, while 7.1e-6 on both axes gives about 1.01e-10 and counts as different.
  EXPECT_TRUE(Vector3::zero() == Vector3(7e-6f, 0.0f, 7e-6f));
  EXPECT_TRUE(Vector3::zero() != Vector3(7.1e-6f, 0.0f, 7.1e-6f));
  EXPECT_TRUE(base == base + Vector3(0.0f, 5e-6f, 0.0f));
  EXPECT_TRUE(base != base + Vector3(0.0f, 0.0f, 2e-5f));
}

TEST(Vector3, CrossFollowsLeftHandedAxes) {
  // These three go round the cycle x, y, z; swapping the operands would flip the sign.
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
  EXPECT_EQ(Vector3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
}

TEST(Vector3, AnglesAreDegreesAndSignFollowsTheAxis) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3(0, 0, -3)), 180.0f);
  // Parallel vectors can give a cosine slightly above 1 through rounding, for which acos returns
  // NaN; exactly 0 is expected.
  EXPECT_EQ(Vector3::Angle(Vector3(1, 1, 1), Vector3(2, 2, 2)), 0.0f);
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
  // A positive turn about +y takes +z toward +x.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
  // Same two vectors as above, but seen from the opposite axis, so the sign flips.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f);
}

TEST(Vector3, ProjectionsHandleZeroNormals) {
  const Vector3 v(3.0f, 4.0f, 5.0f);
  // The normal need not have unit length: 40 / 100 * 10 = 4.
  EXPECT_EQ(Vector3::Project(v, Vector3(0, 10, 0)), Vector3(0, 4, 0));
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3(0, 10, 0)), Vector3(3, 0, 5));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
  // A zero normal projects to zero, so nothing is taken away from v and no division by a zero
  // squared length may show.
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
  EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
}

TEST(Vector3, MoveTowardsAndClampMagnitudeNeverOvershoot) {
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 0, 10), 3.0f), Vector3(0, 0, 3));
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 0, 10), 30.0f), Vector3(0, 0, 10));
  // Already at the target, where the direction to move in would be zero divided by zero.
  EXPECT_EQ(Vector3::MoveTowards(Vector3::one(), Vector3::one(), 1.0f), Vector3::one());
  // Length 10 is cut to 5, halving each component; the next vector has length 1 and stays as it
  // is.
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 6, 8), 5.0f), Vector3(0, 3, 4));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0.6f, 0.8f), 5.0f), Vector3(0, 0.6f, 0.8f));
}

TEST(Vector3, LerpClampsAndComponentHelpers) {
  const Vector3 a(0, 0, 0), b(2, 4, 6);
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
  // Unclamped, t = 2 goes as far beyond b as b is from a.
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(4, 8, 12));
  EXPECT_EQ(Vector3::Scale(b, Vector3(1, 0.5f, -1)), Vector3(2, 2, -6));
  EXPECT_EQ(Vector3::Min(Vector3(1, 5, -2), Vector3(3, 0, -1)), Vector3(1, 0, -2));
  EXPECT_EQ(Vector3::Max(Vector3(1, 5, -2), Vector3(3, 0, -1)), Vector3(3, 5, -1));
}

TEST(Vector3, IndexOutsideXyzThrows) {
  Vector3 v(1, 2, 3);
  v[2] = 7.0f;
  EXPECT_EQ(v.z, 7.0f);
  EXPECT_THROW(v[3], std::out_of_range);
  // The cast selects the const operator[], which needs its own range check; the line above covers
  // the non-const one.
  EXPECT_THROW(static_cast<const Vector3&>(v)[-1], std::out_of_range);
}

TEST(Vector3, ConvertsToAndFromVector2) {
  // Both conversions are implicit: z is filled with 0 on the way up and dropped on the way down.
  const Vector3 fromTwo = roll::Vector2(1, 2);
  EXPECT_EQ(fromTwo, Vector3(1, 2, 0));
  const roll::Vector2 toTwo = Vector3(4, 5, 6);
  EXPECT_EQ(toTwo, roll::Vector2(4, 5));
}

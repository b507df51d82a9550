/*
 * Adds GoogleTest assertions for vectors and rotations that accept a tolerance and print both
 * values on failure. The macros at the end pass the arguments and their source text to the
 * predicates.
 */
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace roll::test {

// EXPECT_PRED_FORMAT3 passes the text of all three arguments before their values; the unnamed one
// is the text of the tolerance.
inline ::testing::AssertionResult VectorNear(const char* aExpr, const char* bExpr, const char*, Vector3 a, Vector3 b,
                                             float tolerance) {
  // The tolerance holds per axis, not for the distance. A NaN component makes its comparison false
  // and so fails.
  if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << aExpr << " = (" << a.x << ", " << a.y << ", " << a.z << ") but " << bExpr
                                       << " = (" << b.x << ", " << b.y << ", " << b.z << ")";
}

/// Same rotation within maxDegrees: q and −q both pass. Works in double so that rotations a
/// few thousandths of a degree apart can still be told apart.
inline ::testing::AssertionResult SameRotation(const char* aExpr, const char* bExpr, const char*, Quaternion a,
                                               Quaternion b, float maxDegrees) {
  const double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z + double(a.w) * a.w);
  const double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z + double(b.w) * b.w);
  // Dividing by both lengths means the inputs need not be normalized.
  const double dot = (double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w) / (la * lb);
  // The dot product is the cosine of half the angle, hence the factor 2: 0.7071 gives 45, so 90
  // degrees. fabs makes q and −q equal, and fmin stops a value rounded just above 1 from turning
  // acos into NaN.
  const double degrees = 2.0 * std::acos(std::fmin(std::fabs(dot), 1.0)) * 180.0 / 3.14159265358979323846;
  if (degrees <= maxDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << aExpr << " = (" << a.x << ", " << a.y << ", " << a.z << ", " << a.w
                                       << ") and " << bExpr << " = (" << b.x << ", " << b.y << ", " << b.z << ", "
                                       << b.w << ") are " << degrees << " degrees apart";
}

}  // namespace roll::test

#define EXPECT_VEC3_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::roll::test::VectorNear, a, b, tol)
#define EXPECT_SAME_ROTATION(a, b, tol) EXPECT_PRED_FORMAT3(::roll::test::SameRotation, a, b, tol)

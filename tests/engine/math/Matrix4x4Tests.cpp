/*
 * Pins down the conventions of the matrix type by comparing its results with hand-computed numbers
 * and with the quaternion and vector operations. Several tests share one table of poses: each pose
 * becomes a matrix through TRS, which is then inverted, applied to a point, compared with the
 * product of its three factors or taken apart again. The projection tests send known corners of
 * the visible volume through the matrix and expect the ends of the -1 to 1 range.
 */
#include "engine/math/Matrix4x4.h"

#include "MathAsserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using roll::Matrix4x4;
using roll::Quaternion;
using roll::Vector3;

namespace {

constexpr float kTol = 1e-4f;

::testing::AssertionResult NearIdentity(const Matrix4x4& m, float tolerance = 1e-4f) {
  const Matrix4x4 id = Matrix4x4::identity();
  // Stops at the first entry that is off, so the index in the message counts down the columns:
  // entry 12 is the x translation.
  for (int i = 0; i < 16; ++i)
    if (std::fabs(m.m[i] - id.m[i]) > tolerance)
      return ::testing::AssertionFailure() << "entry " << i << " is " << m.m[i];
  return ::testing::AssertionSuccess();
}

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// The scales have to stay non-zero, or TRS has no inverse, and positive, because two negated axes
// look the same as a half turn when rotation and scale are read back. The last axis, (1, 1, 0), is
// deliberately not of unit length.
const Pose kPoses[] = {
    {Vector3::zero(), Quaternion::identity(), Vector3::one()},
    {Vector3(1, 2, 3), Quaternion::Euler(30, 45, 60), Vector3(2, 2, 2)},
    {Vector3(-50, 0.5f, 1000), Quaternion::Euler(-80, 190, 5), Vector3(0.1f, 3, 7)},
    {Vector3(0, -4, 0), Quaternion::AngleAxis(180, Vector3(1, 1, 0)), Vector3(1, 0.5f, 1)},
};

}  // namespace

TEST(Matrix4x4, IsColumnMajorWithTranslationInTheLastColumn) {
  const Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
  // The flat index is column * 4 + row, so column 3 starts at 12, while operator() takes the row
  // first: (0, 3) names the same entry as m[12].
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(t.transpose()(3, 0), 1.0f);
  EXPECT_EQ(t.transpose().transpose(), t);
}

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
  for (const Pose& p : kPoses) {
    const Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
    // Float rounding in the translation column grows with the distance from the origin.
    const float tolerance = 1e-4f * roll::Mathf::Max(1.0f, p.position.magnitude());
    // The third pose lies about 1001 units out and so gets a tolerance of about 0.1; the pose at
    // the origin keeps 1e-4.
    EXPECT_TRUE(NearIdentity(m * m.inverse(), tolerance));
    EXPECT_TRUE(NearIdentity(m.inverse() * m, tolerance));
  }
}

TEST(Matrix4x4, InverseOfAGeneralMatrix) {
  Matrix4x4 m;
  // Read as columns, so the bottom row is 3, 1, -2, 5. An inverse that took the bottom row to be
  // 0, 0, 0, 1 would fail here, though it would pass for TRS matrices.
  const float values[16] = {2, 0, 1, 3, -1, 4, 0, 1, 0.5f, 2, 3, -2, 1, 1, 0, 5};
  for (int i = 0; i < 16; ++i) m.m[i] = values[i];
  EXPECT_TRUE(NearIdentity(m * m.inverse()));
  const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.1f, 100);
  EXPECT_TRUE(NearIdentity(p * p.inverse()));
  EXPECT_NEAR(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f, 1e-5f);
}

// A zero scale on y makes the determinant 0, and the result is the zero matrix instead of
// infinities or NaN.
TEST(Matrix4x4, SingularInverseIsZero) { EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero()); }

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
  const Vector3 point(0.5f, -2, 3);
  for (const Pose& p : kPoses) {
    const Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
    const Vector3 expected = p.rotation * Vector3::Scale(p.scale, point) + p.position;
    EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(point), expected, kTol * 10);
    EXPECT_VEC3_NEAR(m.MultiplyPoint(point), expected, kTol * 10);
    // A direction ignores the translation, hence no p.position in the expected value.
    EXPECT_VEC3_NEAR(m.MultiplyVector(point), p.rotation * Vector3::Scale(p.scale, point), kTol * 10);
    EXPECT_TRUE(m == Matrix4x4::Translate(p.position) * Matrix4x4::Rotate(p.rotation) * Matrix4x4::Scale(p.scale));
  }
}

TEST(Matrix4x4, RotateMatchesQuaternionTimesVector) {
  const Quaternion rotations[] = {Quaternion::AngleAxis(90, Vector3::up()), Quaternion::Euler(90, 0, 0),
                                  Quaternion::Euler(10, 250, -30)};
  const Vector3 v(1, 2, 3);
  for (const Quaternion& q : rotations) EXPECT_VEC3_NEAR(Matrix4x4::Rotate(q).MultiplyPoint(v), q * v, kTol);
  EXPECT_VEC3_NEAR(Matrix4x4::Rotate(rotations[0]).MultiplyVector(Vector3::forward()), Vector3::right(), kTol);
}

TEST(Matrix4x4, RotationAndScaleComeBackOutOfTrs) {
  for (const Pose& p : kPoses) {
    const Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
    EXPECT_SAME_ROTATION(m.rotation(), p.rotation, 1e-2f);
    EXPECT_VEC3_NEAR(m.lossyScale(), p.scale, kTol);
    EXPECT_VEC3_NEAR(m.GetPosition(), p.position, kTol);
  }
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToMinusOneAndOne) {
  const float zNear = 0.3f, zFar = 500.0f, fov = 60.0f, aspect = 16.0f / 9.0f;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  // Visible points have negative z, so the near plane is at -0.3. MultiplyPoint has to divide by w
  // for this to come out as -1.
  EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -zNear)).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -zFar)).z, 1.0f, 1e-4f);
  // The frustum's top-right corner at depth 10 lands on the NDC corner.
  const float halfHeight = 10.0f * std::tan(fov * 0.5f * roll::Mathf::Deg2Rad);
  // The half height is 10 * tan(30°), about 5.77, and the half width 16/9 of that, about 10.26:
  // fov is the vertical angle, in degrees.
  const Vector3 corner = p.MultiplyPoint(Vector3(halfHeight * aspect, halfHeight, -10.0f));
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheUnitCube) {
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 8, -1, 5, 0.5f, 20);
  // Near and far are distances along -z, so the box runs from z = -0.5 to z = -20.
  EXPECT_VEC3_NEAR(o.MultiplyPoint(Vector3(-4, -1, -0.5f)), Vector3(-1, -1, -1), 1e-5f);
  EXPECT_VEC3_NEAR(o.MultiplyPoint(Vector3(8, 5, -20)), Vector3(1, 1, 1), 1e-5f);
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
  const Vector3 from(1, 2, 3), to(4, 2, 7);
  const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
  EXPECT_VEC3_NEAR(m.GetPosition(), from, kTol);
  // The target is (3, 0, 4) away, a distance of 5, so the local point 5 along +z lands on it.
  // Forward is (0.6, 0, 0.8), and up × forward gives the right axis (0.8, 0, -0.6) expected below.
  EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(Vector3(0, 0, 5)), to, kTol);
  EXPECT_VEC3_NEAR(m.MultiplyVector(Vector3::up()), Vector3::up(), kTol);
  EXPECT_VEC3_NEAR(m.MultiplyVector(Vector3::right()), Vector3(0.8f, 0, -0.6f), kTol);
}

TEST(Matrix4x4, ColumnIndexOutsideRangeThrows) {
  Matrix4x4 m = Matrix4x4::identity();
  m.SetColumn(1, Vector3(4, 5, 6), 7);
  EXPECT_EQ(m.GetColumn(1), Vector3(4, 5, 6));
  EXPECT_EQ(m.GetColumnW(1), 7.0f);
  EXPECT_EQ(m.GetRow(0), Vector3(1, 4, 0));
  EXPECT_THROW(m.GetColumn(4), std::out_of_range);
  EXPECT_THROW(m.GetRow(-1), std::out_of_range);
  EXPECT_THROW(m.SetColumn(4, Vector3::zero(), 0), std::out_of_range);
}

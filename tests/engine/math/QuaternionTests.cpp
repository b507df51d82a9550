/*
 * Fixes the rotation conventions (left-handed turns, angles in degrees, Euler order z, x, y) and
 * the behaviour at awkward inputs such as zero vectors, opposite directions and gimbal lock. Most
 * tests build a quaternion in one way and compare it with a second construction, or with the
 * vector it should produce. Because q and -q are the same rotation, results are mostly compared as
 * rotations; operator== is used where the sign matters too.
 */
#include "engine/math/Quaternion.h"

#include "MathAsserts.h"

#include <gtest/gtest.h>

using roll::Quaternion;
using roll::Vector3;

namespace {

constexpr float kTol = 1e-5f;
// Tolerance for EXPECT_SAME_ROTATION; kTol bounds vector components and lengths instead.
constexpr float kDegrees = 2e-3f;

// Flipping all four signs leaves the rotation unchanged, since rotating a vector uses the
// quaternion twice. The tests use it to supply the other representation of a known rotation.
Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

}  // namespace

TEST(QuaternionAxes, PositiveAnglesTurnTheLeftHandedWay) {
  struct Case {
    const char* name;
    Quaternion q;
    Vector3 v, expected;
  };
  // Each row turns one axis onto another by 90°, so a flipped sign would give the opposite vector
  // and not a near miss. The last row needs AngleAxis to normalise its axis, which has length 7.
  const Case cases[] = {
      {"AngleAxis +y", Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
      {"AngleAxis +x", Quaternion::AngleAxis(90, Vector3::right()), Vector3::forward(), Vector3::down()},
      {"AngleAxis +z", Quaternion::AngleAxis(90, Vector3::forward()), Vector3::right(), Vector3::up()},
      {"Euler y", Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
      {"Euler x", Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
      {"Euler z", Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
      {"non-unit axis", Quaternion::AngleAxis(90, Vector3(0, 7, 0)), Vector3::forward(), Vector3::right()},
  };
  for (const Case& c : cases) EXPECT_VEC3_NEAR(c.q * c.v, c.expected, kTol) << c.name;
}

TEST(QuaternionEuler, AppliesZThenXThenYAboutFixedAxes) {
  // Each case gives a different answer under any other order.
  struct Case {
    Vector3 euler, v, expected;
  };
  // Each row pins one pair of axes. In the first, x takes forward to down and y leaves down alone;
  // with y first, forward would go to right and stay there. The second row puts z before y, the
  // third z before x.
  const Case cases[] = {
      {{90, 90, 0}, Vector3::forward(), Vector3::down()},
      {{0, 90, 90}, Vector3::right(), Vector3::up()},
      {{90, 0, 90}, Vector3::right(), Vector3::forward()},
  };
  for (const Case& c : cases)
    EXPECT_VEC3_NEAR(Quaternion::Euler(c.euler) * c.v, c.expected, kTol)
        << c.euler.x << ", " << c.euler.y << ", " << c.euler.z;
}

TEST(QuaternionEuler, ReadsBackInZeroTo360) {
  struct Case {
    Vector3 set, readBack;
  };
  // Angles wrap by whole turns: -30 reads back as 330, -89.5 as 270.5 and 720 as 0. The rows at 89
  // and -89.5 come close to gimbal lock, yet must still return their own three angles.
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-30, 200, -45}, {330, 200, 315}},
      {{0, 0, 0}, {0, 0, 0}},
      {{360, 720, -360}, {0, 0, 0}},
      {{89, 10, 20}, {89, 10, 20}},
      {{-89.5f, 359, 1}, {270.5f, 359, 1}},
      // x beyond 90 comes back as the other triple for the same rotation.
      {{120, 0, 0}, {60, 180, 180}},
  };
  for (const Case& c : cases) {
    const Vector3 e = Quaternion::Euler(c.set).eulerAngles();
    EXPECT_VEC3_NEAR(e, c.readBack, 2e-3f) << c.set.x << ", " << c.set.y << ", " << c.set.z;
    EXPECT_SAME_ROTATION(Quaternion::Euler(e), Quaternion::Euler(c.set), kDegrees);
  }
}

TEST(QuaternionEuler, RoundTripsEveryRotationIncludingGimbalLock) {
  // At x = -90, 90 and 270, y and z turn about the same line, so many pairs of them describe one
  // rotation. The angles themselves cannot be expected back there, which is why the loop compares
  // rotations and checks just the range of each angle.
  const float xs[] = {-90, -60, 0, 45, 90, 135, 270};
  const float ys[] = {-170, 0, 30, 359};
  const float zs[] = {-45, 0, 90, 200};
  for (float x : xs)
    for (float y : ys)
      for (float z : zs) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        const Vector3 e = q.eulerAngles();
        for (float angle : {e.x, e.y, e.z}) {
          EXPECT_GE(angle, 0.0f);
          EXPECT_LT(angle, 360.0f);
        }
        EXPECT_SAME_ROTATION(Quaternion::Euler(e), q, kDegrees) << x << ", " << y << ", " << z;
      }
}

TEST(QuaternionEuler, TinyNegativeAngleDoesNotReadBackAs360) {
  // Floats just below 360 are about 3e-5 apart, so -1e-6 + 360 rounds to exactly 360. Wrapping by
  // a plain addition would break the half-open range.
  const Vector3 e = Quaternion::AngleAxis(-1e-6f, Vector3::right()).eulerAngles();
  EXPECT_GE(e.x, 0.0f);
  EXPECT_LT(e.x, 360.0f);
}

TEST(QuaternionLookRotation, PointsZAlongForwardAndYTowardUp) {
  struct Case {
    Vector3 forward, up;
    Quaternion expected;
  };
  // Forward need not have unit length, and up need not be perpendicular to it. In the last row the
  // part of up along forward drops out, leaving +y and so no roll. With up = right, a roll of -90°
  // brings +y onto +x.
  const Case cases[] = {
      {Vector3::forward(), Vector3::up(), Quaternion::identity()},
      {Vector3(5, 0, 0), Vector3::up(), Quaternion::Euler(0, 90, 0)},
      {Vector3::back(), Vector3::up(), Quaternion::Euler(0, 180, 0)},
      // Looking up 45°: a negative turn about +x lifts +z toward +y.
      {Vector3(0, 1, 1), Vector3::up(), Quaternion::Euler(-45, 0, 0)},
      {Vector3::forward(), Vector3::right(), Quaternion::Euler(0, 0, -90)},
      {Vector3::forward(), Vector3(0, 3, 0.5f), Quaternion::identity()},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_SAME_ROTATION(q, c.expected, kDegrees);
    EXPECT_VEC3_NEAR(q * Vector3::forward(), c.forward.normalized(), kTol);
  }
}

TEST(QuaternionLookRotation, DegenerateInputs) {
  EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity(), 0.0f);
  // A forward vector of length 1e-6 counts as zero, although it has a direction.
  EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3(0, 1e-6f, 0)), Quaternion::identity(), 0.0f);

  // forward parallel to up, or no up at all: the plain turn from +z to forward.
  const Vector3 forwards[] = {Vector3(0, 5, 0), Vector3::down(), Vector3(1, 2, 3)};
  // Paired by index with forwards: parallel to up, opposite to up, and no up at all. In these
  // cases up cannot settle the roll.
  const Vector3 ups[] = {Vector3::up(), Vector3::up(), Vector3::zero()};
  for (int i = 0; i < 3; ++i) {
    const Quaternion q = Quaternion::LookRotation(forwards[i], ups[i]);
    EXPECT_SAME_ROTATION(q, Quaternion::FromToRotation(Vector3::forward(), forwards[i]), kDegrees) << i;
    EXPECT_VEC3_NEAR(q * Vector3::forward(), forwards[i].normalized(), kTol) << i;
  }
}

TEST(QuaternionFromToRotation, TurnsFromOntoToIncludingOpposites) {
  struct Case {
    Vector3 from, to;
    float angle;
  };
  // Opposite vectors have a zero cross product and so give no turning axis. Any perpendicular axis
  // will do, and the checks below leave that choice open.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right(), 90},   {Vector3(0, 0, 2), Vector3(0, 3, 3), 45},
      {Vector3(1, 2, 3), Vector3(1, 2, 3) * 4, 0},  {Vector3::forward(), Vector3::back(), 180},
      {Vector3::right(), Vector3::left(), 180},     {Vector3::up(), Vector3(0, -2, 0), 180},
      {Vector3(1, 2, 3), Vector3(-1, -2, -3), 180},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_VEC3_NEAR(q * c.from.normalized(), c.to.normalized(), kTol);
    // Landing on the target still allows extra spin about it; the angle check demands the shortest
    // turn. From (0, 0, 2) to (0, 3, 3) that is 45°.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), c.angle, 1e-2f);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, kTol);
  }
  EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity(), 0.0f);
}

TEST(QuaternionLerp, NegatesBWhenDotIsNegative) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Negated(Quaternion::AngleAxis(90, Vector3::up()));
  // The dot product of a and b is about -0.71. Blending without flipping b would go the long way
  // round and end at -135° instead of 45°.
  const Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
  EXPECT_TRUE(mid == Quaternion::AngleAxis(45, Vector3::up()));
  EXPECT_SAME_ROTATION(Quaternion::LerpUnclamped(a, b, 0.5f), mid, kDegrees);
}

TEST(QuaternionLerp, ClampsTButUnclampedExtrapolates) {
  const Quaternion a = Quaternion::AngleAxis(10, Vector3::up());
  const Quaternion b = Quaternion::AngleAxis(80, Vector3::up());
  EXPECT_TRUE(Quaternion::Lerp(a, b, 3.0f) == b);
  EXPECT_TRUE(Quaternion::Lerp(a, b, -3.0f) == a);
  const Quaternion beyond = Quaternion::LerpUnclamped(a, b, 2.0f);
  // Clamping would stop at 70° from a. Extending the straight blend of components to t = 2 and
  // renormalising gives about 122°, not the 140° of a constant-speed turn, so the bound is a loose
  // one.
  EXPECT_GT(Quaternion::Angle(a, beyond), 100.0f);
  EXPECT_NEAR(Quaternion::Dot(beyond, beyond), 1.0f, kTol);
}

TEST(QuaternionSlerp, KeepsConstantAngularSpeed) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::AngleAxis(120, Vector3::up());
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(60, Vector3::up()), kDegrees);
  // The quarter point separates Slerp from Lerp: at one half both give 60°, but here a normalised
  // Lerp would give about 27.8° instead of 30°.
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(30, Vector3::up()), kDegrees);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, Negated(b), 0.5f), Quaternion::AngleAxis(60, Vector3::up()), kDegrees);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 7.0f), b, kDegrees);
  EXPECT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::AngleAxis(180, Vector3::up()), kDegrees);
  // With equal ends the sine of the angle between them is 0, and the usual formula would divide by
  // it.
  EXPECT_SAME_ROTATION(Quaternion::Slerp(b, b, 0.3f), b, kDegrees);
}

TEST(QuaternionRotateTowards, StepsByAtMostMaxDegrees) {
  const Quaternion to = Quaternion::AngleAxis(90, Vector3::up());
  EXPECT_SAME_ROTATION(Quaternion::RotateTowards(Quaternion::identity(), to, 30),
                       Quaternion::AngleAxis(30, Vector3::up()), kDegrees);
  EXPECT_SAME_ROTATION(Quaternion::RotateTowards(Quaternion::identity(), to, 200), to, kDegrees);
  // No angle is left to turn, so the step cannot be taken as a fraction of it: 5 / 0 has no use as
  // t.
  EXPECT_SAME_ROTATION(Quaternion::RotateTowards(to, to, 5), to, kDegrees);
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
  const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up());
  const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right());
  const Vector3 v(0.3f, -1.2f, 2.0f);
  EXPECT_VEC3_NEAR((yaw * pitch) * v, yaw * (pitch * v), kTol);
  // pitch first: forward → down, which yaw leaves alone.
  EXPECT_VEC3_NEAR((yaw * pitch) * Vector3::forward(), Vector3::down(), kTol);
  // Yaw comes first here: forward goes to right, which a turn about x leaves alone.
  EXPECT_VEC3_NEAR((pitch * yaw) * Vector3::forward(), Vector3::right(), kTol);
}

TEST(Quaternion, InverseUndoesTheRotation) {
  const Quaternion q = Quaternion::Euler(30, -70, 140);
  const Vector3 v(1, 2, 3);
  EXPECT_VEC3_NEAR(Quaternion::Inverse(q) * (q * v), v, kTol);
  EXPECT_SAME_ROTATION(q * Quaternion::Inverse(q), Quaternion::identity(), kDegrees);
  // Length 2, so the inverse must also cancel a quaternion that is not normalised.
  const Quaternion scaled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
  EXPECT_SAME_ROTATION(scaled * Quaternion::Inverse(scaled), Quaternion::identity(), kDegrees);
}

TEST(Quaternion, AngleIgnoresSignOfTheQuaternion) {
  const Quaternion q = Quaternion::AngleAxis(90, Vector3(1, 1, 0));
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90.0f, 1e-3f);
  EXPECT_EQ(Quaternion::Angle(q, Negated(q)), 0.0f);
  // The headings are 340° apart one way and 20° the other; the smaller angle counts.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::AngleAxis(-170, Vector3::up()), Quaternion::AngleAxis(170, Vector3::up())),
              20.0f, 1e-2f);
}

TEST(Quaternion, EqualityIsDotAboveOneMinus1e6) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  // dot = cos(θ/2): 0.1° → 1 − 3.8e-7 (equal), 0.2° → 1 − 1.5e-6 (not equal).
  EXPECT_TRUE(q == Quaternion::AngleAxis(0.1f, Vector3::up()) * q);
  EXPECT_TRUE(q != Quaternion::AngleAxis(0.2f, Vector3::up()) * q);
  // The comparison is literal: −q is the same rotation yet compares unequal.
  EXPECT_TRUE(q != Negated(q));
}

TEST(Quaternion, ToAngleAxisRoundTrips) {
  float angle = -1;
  Vector3 axis;
  Quaternion::AngleAxis(70, Vector3(1, 2, 3)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70.0f, 1e-3f);
  EXPECT_VEC3_NEAR(axis, Vector3(1, 2, 3).normalized(), kTol);

  // The identity has no axis of its own, so a fixed one is reported. The variables still hold 70°
  // and (1, 2, 3) normalised, so both must be written again.
  Quaternion::identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, Vector3::right());
}

TEST(Quaternion, NormalizeFallsBackToIdentity) {
  EXPECT_SAME_ROTATION(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity(), 0.0f);
  // The length is 5, from 3 and 4, which gives 0.6 and 0.8.
  const Quaternion n = Quaternion(0, 3, 0, 4).normalized();
  EXPECT_NEAR(n.y, 0.6f, kTol);
  EXPECT_NEAR(n.w, 0.8f, kTol);
}

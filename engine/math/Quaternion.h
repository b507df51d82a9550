#pragma once

#include "engine/math/Vector3.h"

namespace roll {

/// Where math reports a degenerate input it has worked around (core routes it to the log).
using MathWarningHandler = void (*)(const char* message);
void SetMathWarningHandler(MathWarningHandler handler);

/// Unit quaternion for rotations in left-handed axes. A positive angle about +y turns +z
/// toward +x, about +x turns +z toward −y, about +z turns +x toward +y. Angles are degrees.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  /// Rotates z about Z, then x about X, then y about Y (fixed axes): qY · qX · qZ.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 euler);
  /// Decomposes in the Euler order above; each angle is in [0, 360) up to float rounding.
  /// The angles read back may differ from the ones set (same rotation, other triple).
  Vector3 eulerAngles() const;
  /// Rotation of `angle` degrees about axis (normalised here); identity for a zero axis.
  static Quaternion AngleAxis(float angle, Vector3 axis);
  /// angle in [0, 360] degrees; axis is unit length ((1, 0, 0) for the identity).
  void ToAngleAxis(float& angle, Vector3& axis) const;
  /// z along forward, x perpendicular to forward and up, y = z × x. A zero forward gives the
  /// identity (callers that care should warn); forward parallel to up, or a zero up, gives
  /// FromToRotation(+z, forward).
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  /// Shortest rotation taking the direction of from onto the direction of to; for opposite
  /// vectors a 180° turn about an axis perpendicular to from. Identity if either is zero.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  /// t clamped to [0, 1]; b is negated when Dot(a, b) < 0; component blend, then normalised.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Constant angular speed along the shorter arc; t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Turns from toward to by at most maxDegreesDelta, never past it.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  /// Conjugate scaled by 1/|q|², so it is exact for non-unit quaternions too; the identity for a
  /// zero quaternion.
  static Quaternion Inverse(Quaternion q);
  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Angle in degrees, [0, 180], of the rotation taking a to b.
  static float Angle(Quaternion a, Quaternion b);
  /// Unit quaternion, or the identity when the length is 1e-5 or less.
  static Quaternion Normalize(Quaternion q);
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  /// Hamilton product: a * b applies b first, then a.
  friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  /// Rotates the vector (q v q*); q is assumed unit length.
  friend Vector3 operator*(Quaternion q, Vector3 v);
  /// Same rotation for a unit quaternion: dot(a, b) > 1 − 1e-6. Note that q and −q describe
  /// the same rotation yet compare unequal.
  friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.0f - 1e-6f; }
  friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
};

}  // namespace roll

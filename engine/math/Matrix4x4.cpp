/*
 * Builds, combines, inverts and applies 4x4 float transforms. The factories start from an all-zero
 * matrix and fill in the entries they need; Translate, Rotate, Scale and LookAt all go through
 * TRS. Matrices are then chained with operator*, where the right operand acts first, and applied
 * to points or directions by the Multiply methods. LookAt and rotation() leave the work on axes to
 * Quaternion::LookRotation.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <stdexcept>

namespace roll {

namespace {

// The array is flat, so a bad index need not leave it: GetRow(4) would read m[4], m[8] and m[12],
// which belong to row 0.
void CheckIndex(int i) {
  if (i < 0 || i > 3) throw std::out_of_range("Matrix4x4 row/column index must be 0 to 3");
}

}  // namespace

Matrix4x4 Matrix4x4::identity() {
  Matrix4x4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::zero() { return {}; }

// Expands the quaternion into a 3x3 rotation and multiplies each column by one scale component,
// which puts scale before rotation. The quaternion is not normalised here, so a non-unit one
// distorts the result.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  const Quaternion q = rotation;
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  r(0, 0) = (1.0f - 2.0f * (yy + zz)) * scale.x;
  r(1, 0) = 2.0f * (xy + wz) * scale.x;
  r(2, 0) = 2.0f * (xz - wy) * scale.x;
  r(0, 1) = 2.0f * (xy - wz) * scale.y;
  r(1, 1) = (1.0f - 2.0f * (xx + zz)) * scale.y;
  r(2, 1) = 2.0f * (yz + wx) * scale.y;
  // For 90° about +y and unit scale, wy is about 0.5 and this entry is 1: local +z ends up along
  // +x.
  r(0, 2) = 2.0f * (xz + wy) * scale.z;
  r(1, 2) = 2.0f * (yz - wx) * scale.z;
  r(2, 2) = (1.0f - 2.0f * (xx + yy)) * scale.z;
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) { return TRS(offset, Quaternion::identity(), Vector3::one()); }

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) { return TRS(Vector3::zero(), rotation, Vector3::one()); }

Matrix4x4 Matrix4x4::Scale(Vector3 scale) { return TRS(Vector3::zero(), Quaternion::identity(), scale); }

Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float zNear, float zFar) {
  // Cotangent of half the vertical angle: 90° gives tan 45° = 1, so f = 1.
  const float f = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // Works with r(2, 3) to map depth: near 1 and far 3 give −2 and −3, so z = −1 becomes (2 − 3) /
  // 1 = −1 and z = −3 becomes (6 − 3) / 3 = 1. Equal planes divide by zero.
  r(2, 2) = (zFar + zNear) / (zNear - zFar);
  r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Puts −z into w, so the divide in MultiplyPoint shrinks distant points; r(3, 3) has to stay 0
  // for that.
  r(3, 2) = -1.0f;
  return r;
}

// Each axis gets a scale and an offset that send its range to [−1, 1]: left 0 and right 800 give
// 0.0025 and −1, so x = 800 lands on 1. An empty range divides by zero.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  r(3, 3) = 1.0f;
  return r;
}

// When from and to coincide, LookRotation falls back to the identity, leaving a plain translation.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

// Here s0 to s5 are minors of rows 2 and 3, while inverse() uses the same names for rows 0 and 1,
// so terms can't be copied between the two.
float Matrix4x4::determinant() const {
  const Matrix4x4& a = *this;
  // Laplace expansion along the top row with 2x2 minors of the bottom two rows.
  const float s0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  const float s1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  const float s2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  const float s3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  const float s4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  const float s5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  const float c0 = a(1, 1) * s5 - a(1, 2) * s4 + a(1, 3) * s3;
  const float c1 = a(1, 0) * s5 - a(1, 2) * s2 + a(1, 3) * s1;
  const float c2 = a(1, 0) * s4 - a(1, 1) * s2 + a(1, 3) * s0;
  const float c3 = a(1, 0) * s3 - a(1, 1) * s1 + a(1, 2) * s0;
  return a(0, 0) * c0 - a(0, 1) * c1 + a(0, 2) * c2 - a(0, 3) * c3;
}

Matrix4x4 Matrix4x4::inverse() const {
  const Matrix4x4& a = *this;
  // Adjugate over determinant, built from the 2x2 minors of the top and bottom row pairs.
  const float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  const float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  const float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  const float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  const float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  const float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  // Each c pairs with the s built from the other two columns: c5 covers columns 2 and 3, s0
  // columns 0 and 1.
  const float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  const float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  const float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  const float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  const float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  const float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // The test is exact; a tolerance could reject valid small scales, as a uniform 0.001 has a
  // determinant of about 1e-9. Nearly singular input passes and can give very large entries.
  if (det == 0.0f) return zero();
  const float k = 1.0f / det;
  Matrix4x4 r;
  r(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * k;
  r(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * k;
  r(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * k;
  r(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * k;
  r(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * k;
  r(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * k;
  r(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * k;
  r(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * k;
  r(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * k;
  r(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * k;
  r(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * k;
  r(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * k;
  r(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * k;
  r(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * k;
  r(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * k;
  r(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * k;
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  // The result is built apart from both operands, so m = m * b reads the old m throughout.
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      r(row, col) = sum;
    }
  return r;
}

// With a TRS matrix w is 1 and the divide changes nothing; with a Perspective matrix w is −p.z, so
// a point at z = 0 divides by zero.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Matrix4x4& a = *this;
  const float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
  const float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
  const float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
  const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  return {x / w, y / w, z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Vector3 Matrix4x4::GetColumn(int i) const {
  CheckIndex(i);
  return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2]};
}

float Matrix4x4::GetColumnW(int i) const {
  CheckIndex(i);
  return m[i * 4 + 3];
}

// Neighbours in a row are 4 apart: row 1 reads m[1], m[5] and m[9], and GetRowW(1) reads m[13].
Vector3 Matrix4x4::GetRow(int i) const {
  CheckIndex(i);
  return {m[i], m[4 + i], m[8 + i]};
}

float Matrix4x4::GetRowW(int i) const {
  CheckIndex(i);
  return m[12 + i];
}

// The index is checked before the first write, so a throw leaves the matrix unchanged.
void Matrix4x4::SetColumn(int i, Vector3 v, float w) {
  CheckIndex(i);
  m[i * 4] = v.x;
  m[i * 4 + 1] = v.y;
  m[i * 4 + 2] = v.z;
  m[i * 4 + 3] = w;
}

Vector3 Matrix4x4::GetPosition() const { return GetColumn(3); }

// Column 0 is not read, so a negative x scale does not show in the result.
Quaternion Matrix4x4::rotation() const {
  // LookRotation normalises z, then rebuilds x and y from it and the y column, which for an
  // orthogonal basis with positive scale gives back the same axes.
  return Quaternion::LookRotation(GetColumn(2), GetColumn(1));
}

// Lengths carry no sign: a scale of −2 reads back as 2.
Vector3 Matrix4x4::lossyScale() const {
  return {GetColumn(0).magnitude(), GetColumn(1).magnitude(), GetColumn(2).magnitude()};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int col = 0; col < 4; ++col) {
    float sqrDistance = 0.0f;
    for (int row = 0; row < 4; ++row) {
      const float d = a(row, col) - b(row, col);
      sqrDistance += d * d;
    }
    // The negated less-than makes a NaN distance count as unequal; sqrDistance >= 1e-10f would let
    // it through.
    if (!(sqrDistance < 1e-10f)) return false;
  }
  return true;
}

}  // namespace roll

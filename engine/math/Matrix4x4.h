#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace roll {

/// 4x4 float matrix, column-major (m[col * 4 + row]) so data() can go straight to OpenGL.
/// Points are column vectors: M * p, and A * B applies B first.
struct Matrix4x4 {
  float m[16] = {};

  constexpr Matrix4x4() = default;

  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  const float* data() const { return m; }

  static Matrix4x4 identity();
  static Matrix4x4 zero();
  /// Scale first, then rotate, then translate.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 offset);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);
  /// OpenGL-style projection: the eye looks down −z and the depth range [near, far] maps to
  /// NDC z in [−1, 1]. Our world looks down +z, so callers flip z in the view matrix
  /// (view = Scale(1, 1, −1) * worldToCamera). fovY in degrees.
  static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);
  /// OpenGL-style orthographic projection (looks down −z, depth to [−1, 1]).
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  /// Object-to-world matrix of something placed at from, its +z facing to, its +y toward up.
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

  /// General inverse; the zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

  /// Full transform with the divide by w (for projections).
  Vector3 MultiplyPoint(Vector3 point) const;
  /// Affine transform, ignoring the bottom row.
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  /// Upper 3x3 only (no translation).
  Vector3 MultiplyVector(Vector3 vector) const;

  /// First three entries of column i; the fourth is GetColumnW(i). Indices outside 0..3 throw
  /// std::out_of_range.
  Vector3 GetColumn(int i) const;
  float GetColumnW(int i) const;
  Vector3 GetRow(int i) const;
  float GetRowW(int i) const;
  void SetColumn(int i, Vector3 v, float w);
  Vector3 GetPosition() const;
  /// Rotation of a TRS matrix with positive scale (columns are normalised first).
  Quaternion rotation() const;
  /// Lengths of the first three columns.
  Vector3 lossyScale() const;

  /// Approximate: for every column, squared distance below 1e-10.
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
  friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

}  // namespace roll

#pragma once

#include "engine/math/Vector3.h"

namespace roll {

/// A half-line from an origin along a unit direction.
struct Ray {
  Vector3 origin;
  Vector3 direction;

  constexpr Ray() = default;
  /// The direction is normalised here.
  Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.normalized()) {}

  /// The point `distance` world units along the ray.
  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace roll

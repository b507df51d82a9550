#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace roll {

enum class ColliderShapeKind { Box, Sphere, Capsule, Mesh };

/// A collider's geometry in world units: what the simulation builds and what a debug view
/// draws. `position`/`rotation` place the shape's centre; sizes already include the scale.
struct ColliderShape {
  ColliderShapeKind kind = ColliderShapeKind::Box;
  Vector3 position;
  Quaternion rotation;
  /// Box: full edge lengths.
  Vector3 size;
  /// Sphere and capsule radius.
  float radius = 0;
  /// Capsule: total height, caps included.
  float height = 0;
  /// Capsule axis in the shape's frame: 0 = x, 1 = y, 2 = z.
  int direction = 1;
  /// Mesh: scaled vertices in the shape's frame, and three indices per triangle. Valid while
  /// the collider lives and its mesh is unchanged.
  const std::vector<Vector3>* vertices = nullptr;
  const std::vector<int>* indices = nullptr;
  /// Mesh: the scale to apply to `vertices`.
  Vector3 meshScale = Vector3::one();
};

}  // namespace roll

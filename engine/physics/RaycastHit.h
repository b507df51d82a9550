#pragma once

#include "engine/math/Vector3.h"

namespace roll {

class Collider;
class Rigidbody;
class Transform;

/// The result of a ray or sphere cast. The pointers are valid until the hit object is destroyed;
/// keep a `Ref` to hold one across frames.
struct RaycastHit {
  Vector3 point;
  /// Surface normal at the hit point, facing the ray.
  Vector3 normal;
  /// Distance along the ray from its origin (for a sphere cast: how far the sphere travelled).
  float distance = 0;
  Collider* collider = nullptr;
  /// The hit collider's body, or null when it is static.
  Rigidbody* rigidbody = nullptr;
  /// The body's transform, or the collider's when it has no body.
  Transform* transform = nullptr;
  /// The triangle hit on a mesh collider, −1 for other shapes.
  int triangleIndex = -1;
};

}  // namespace roll

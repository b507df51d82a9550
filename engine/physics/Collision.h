#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace roll {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point of contact, as the receiver of a contact hook sees it.
struct ContactPoint {
  Vector3 point;
  /// Points from the other collider toward the receiver's collider.
  Vector3 normal;
  /// Distance between the surfaces at this point; negative while they overlap.
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// What a contact hook receives. Every pointer is valid for the call only; the fields describe
/// the other side of the pair.
struct Collision {
  /// The other collider's body, or null when it is static.
  Rigidbody* rigidbody = nullptr;
  Collider* collider = nullptr;
  /// The other body's transform, or the other collider's when it has no body.
  Transform* transform = nullptr;
  GameObject* gameObject = nullptr;
  /// Empty in `OnCollisionExit`.
  std::vector<ContactPoint> contacts;
  /// The receiver's velocity minus the other's (m/s), measured before the step that touched.
  Vector3 relativeVelocity;
  /// Total impulse (N·s) the step applied to the receiver through this pair's contacts.
  Vector3 impulse;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace roll

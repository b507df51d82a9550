/*
 * Holds the capsule's measures unscaled; radius and height are stored as given, since
 * `Collider::ScaledShape` makes them positive and consistent.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/content/Reflection.h"

#include "engine/core/Log.h"

namespace roll {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  GeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  GeometryChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // A bad axis, say 3, leaves the old one standing and triggers no rebuild.
  if (axis < 0 || axis > 2) {
    log::Warn("physics", "capsule direction {} is not 0, 1 or 2; kept {}", axis, direction_);
    return;
  }
  direction_ = axis;
  GeometryChanged();
}

ColliderShape CapsuleCollider::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShapeKind::Capsule;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

}  // namespace roll

ROLL_COMPONENT(roll::CapsuleCollider, roll::Collider)

/*
 * Keeps a sphere's radius and describes it, unscaled, as a collider shape.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/Reflection.h"

namespace roll {

// The radius is stored first, so GeometryChanged already finds the new value.
void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  GeometryChanged();
}

ColliderShape SphereCollider::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShapeKind::Sphere;
  s.radius = radius_;
  return s;
}

}  // namespace roll

ROLL_COMPONENT(roll::SphereCollider, roll::Collider)

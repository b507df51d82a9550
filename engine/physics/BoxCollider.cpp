/*
 * Keeps the box's edge lengths, asks for a rebuild when they change and describes the unscaled box
 * to `Collider`.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/Reflection.h"

namespace roll {

void BoxCollider::SetSize(Vector3 size) {
  size_ = size;
  GeometryChanged();
}

ColliderShape BoxCollider::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShapeKind::Box;
  s.size = size_;
  return s;
}

}  // namespace roll

ROLL_COMPONENT(roll::BoxCollider, roll::Collider)

#include "engine/physics/Collider.h"

#include "engine/content/Reflection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace roll {

Collider::Collider() = default;

Collider::~Collider() {
  // The entry points back here, so a collider that still has one must leave first. The derived
  // part is already gone, so nothing on this path may call `LocalShape`.
  if (entry_) phys::PhysicsWorld::Get().RemoveCollider(*this, true);
}

void Collider::OnEnable() { phys::PhysicsWorld::Get().AddCollider(*this); }
void Collider::OnDisable() { phys::PhysicsWorld::Get().RemoveCollider(*this); }
void Collider::OnDestroy() { phys::PhysicsWorld::Get().RemoveCollider(*this); }

void Collider::GeometryChanged() { phys::PhysicsWorld::Get().ColliderChanged(*this); }

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  GeometryChanged();
}

void Collider::SetCenter(Vector3 center) {
  center_ = center;
  GeometryChanged();
}

void Collider::SetSharedMaterial(const PhysicMaterial& material) {
  sharedMaterial_ = material;
  // Read by every new contact, so no rebuild is needed.
  phys::PhysicsWorld::Get().MaterialChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return entry_ && entry_->body ? entry_->body->rb : nullptr; }

Transform* Collider::bodyTransform() const {
  Rigidbody* body = attachedRigidbody();
  if (!body) body = gameObject()->GetComponentInParent<Rigidbody>();
  return body ? body->transform() : nullptr;
}

ColliderShape Collider::ScaledShape(Vector3 scale) const {
  ColliderShape s = LocalShape();
  const Vector3 a(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z));
  s.position = Vector3::Scale(center_, scale);
  switch (s.kind) {
    case ColliderShapeKind::Box:
      s.size = Vector3::Scale(Vector3(std::abs(s.size.x), std::abs(s.size.y), std::abs(s.size.z)), a);
      break;
    case ColliderShapeKind::Sphere: s.radius = std::abs(s.radius) * std::max({a.x, a.y, a.z}); break;
    case ColliderShapeKind::Capsule: {
      int axis = std::clamp(s.direction, 0, 2);
      s.direction = axis;
      float radial = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
      s.radius = std::abs(s.radius) * radial;
      s.height = std::max(std::abs(s.height) * a[axis], 2 * s.radius);
      break;
    }
    case ColliderShapeKind::Mesh: s.meshScale = scale; break;
  }
  return s;
}

ColliderShape Collider::worldShape() const {
  Transform* t = transform();
  ColliderShape s = ScaledShape(t->lossyScale());
  Quaternion q = t->rotation();
  s.position = t->position() + q * s.position;
  s.rotation = q;
  return s;
}

void Collider::GetBounds(Vector3& center, Vector3& extents) const {
  ColliderShape s = worldShape();
  const Vector3 axes[3] = {s.rotation * Vector3::right(), s.rotation * Vector3::up(), s.rotation * Vector3::forward()};
  auto boxExtents = [&](Vector3 half) {
    Vector3 e;
    for (int i = 0; i < 3; ++i) {
      Vector3 a = axes[i] * half[i];
      e += Vector3(std::abs(a.x), std::abs(a.y), std::abs(a.z));
    }
    return e;
  };
  center = s.position;
  switch (s.kind) {
    case ColliderShapeKind::Box: extents = boxExtents(s.size * 0.5f); break;
    case ColliderShapeKind::Sphere: extents = Vector3(s.radius, s.radius, s.radius); break;
    case ColliderShapeKind::Capsule: {
      // Half the segment between the cap centres, which `ScaledShape` keeps from going negative.
      Vector3 half = axes[s.direction] * (s.height * 0.5f - s.radius);
      extents = Vector3(std::abs(half.x), std::abs(half.y), std::abs(half.z)) + Vector3(s.radius, s.radius, s.radius);
      break;
    }
    case ColliderShapeKind::Mesh: {
      if (!s.vertices || s.vertices->empty()) {
        extents = Vector3();
        break;
      }
      // Inverted start values let the first vertex set both corners, which is why an empty mesh is
      // handled above.
      Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
      for (Vector3 v : *s.vertices) {
        Vector3 w = s.position + s.rotation * Vector3::Scale(v, s.meshScale);
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
      }
      center = (lo + hi) * 0.5f;
      extents = (hi - lo) * 0.5f;
      break;
    }
  }
}

}  // namespace roll

ROLL_COMPONENT(roll::Collider, roll::Component)

#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicMaterial.h"

namespace roll {

class Rigidbody;
namespace phys {
struct ColliderEntry;
class PhysicsWorld;
}  // namespace phys

/// Base of every collider. A collider joins the nearest `Rigidbody` on its object or above it
/// (several colliders of one body form one compound shape); without one it is static.
/// Enabled colliders on active objects are in the world; disabling one, or deactivating its
/// object, takes it out, and its touching pairs end (Exit hooks) at the next physics step. A
/// destroyed collider's pairs end without hooks: there is no collider left to name.
class Collider : public Component {
public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// The shape's centre in the object's local space (scaled with the object).
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  const PhysicMaterial& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(const PhysicMaterial& material);

  /// The body this collider is part of, or null for a static collider (also null while the
  /// collider is out of the world).
  Rigidbody* attachedRigidbody() const;
  /// The transform of the body above this collider: the Rigidbody on its object or on its
  /// nearest ancestor, whether or not the collider is in the world now; null without one. This
  /// is how a volume that reports a racer's collider finds the racer.
  Transform* bodyTransform() const;

  /// The shape as placed in the world now, from the transform (not from the simulation).
  ColliderShape worldShape() const;
  /// Bounding box of `worldShape()`: centre and half sizes.
  void GetBounds(Vector3& center, Vector3& extents) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger_)
        .Field("center", &Collider::center_)
        .Field("sharedMaterial", &Collider::sharedMaterial_);
  }

protected:
  /// The shape in the object's local frame (before the centre offset and the scale).
  virtual ColliderShape LocalShape() const = 0;
  /// Rebuilds the shape in the world after a change of geometry.
  void GeometryChanged();

private:
  friend class phys::PhysicsWorld;
  /// `LocalShape` with sizes scaled and `position` = the scaled centre in the object's frame.
  ColliderShape ScaledShape(Vector3 scale) const;

  phys::ColliderEntry* entry_ = nullptr;
  bool isTrigger_ = false;
  Vector3 center_;
  PhysicMaterial sharedMaterial_;
};

}  // namespace roll

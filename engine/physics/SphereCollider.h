#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace roll {

/// A sphere; under a non-uniform scale its radius follows the largest scale component.
class SphereCollider final : public Collider {
public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

  static void Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius_); }

protected:
  ColliderShape LocalShape() const override;

private:
  float radius_ = 0.5f;
};

}  // namespace roll

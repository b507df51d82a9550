#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace roll {

/// A capsule along a local axis (`direction` 0 = x, 1 = y, 2 = z); `height` is the whole
/// length, caps included, and never less than the diameter.
class CapsuleCollider final : public Collider {
public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

  static void Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
  }

protected:
  ColliderShape LocalShape() const override;

private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace roll

#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace roll {

/// A box centred on `center`, with edge lengths `size` in the object's local space.
class BoxCollider final : public Collider {
public:
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size);

  static void Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size_); }

protected:
  ColliderShape LocalShape() const override;

private:
  Vector3 size_ = Vector3::one();
};

}  // namespace roll

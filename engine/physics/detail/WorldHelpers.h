#pragma once

// Private to the physics world's sources: small helpers several of them share.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace roll::phys::world {

inline constexpr float kPoseTolerance = 1e-5f;
inline const btVector3 kDefaultGravity(0, -9.81f, 0);

// A body without solid colliders still simulates; it carries this shape and touches nothing.
inline btSphereShape& PlaceholderShape() {
  static btSphereShape shape(0.01f);
  return shape;
}

inline bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() <= kPoseTolerance * kPoseTolerance; }
inline bool Near(Quaternion a, Quaternion b) { return std::abs(Quaternion::Dot(a, b)) >= 1.0f - kPoseTolerance; }

template <class T>
void SwapRemove(std::vector<T*>& list, T* item, std::size_t T::*index) {
  std::size_t i = item->*index;
  if (i >= list.size() || list[i] != item) return;
  list[i] = list.back();
  list[i]->*index = i;
  list.pop_back();
}

// Bullet damps by v·(1 − d)^dt each step; this gives the d for which one step divides the
// velocity by 1 + drag·dt.
inline float DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  float d = 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
  return std::clamp(d, 0.0f, 1.0f);
}

}  // namespace roll::phys::world

#pragma once

#include "engine/content/TypeBuilder.h"

namespace roll {

/// How two touching colliders' values combine. When the two ask for different modes, the one
/// listed later wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

/// Surface values of a collider. The simulation uses one friction coefficient for sliding and
/// for resting contacts: `dynamicFriction`; `staticFriction` is kept for content and reads.
struct PhysicMaterial {
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  /// 0: no bounce, 1: bounces back at the speed it came in.
  float bounciness = 0.0f;
  /// Resistance to rolling, in the same units as friction (0: rolls forever on a flat floor).
  float rollingFriction = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  /// The value two touching colliders get, from their own values and modes.
  static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);

  friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;

  static void Reflect(TypeBuilder<PhysicMaterial>& t) {
    t.Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
        .Field("staticFriction", &PhysicMaterial::staticFriction)
        .Field("bounciness", &PhysicMaterial::bounciness)
        .Field("rollingFriction", &PhysicMaterial::rollingFriction)
        .Field("frictionCombine", &PhysicMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicMaterial::bounceCombine);
  }
};

}  // namespace roll

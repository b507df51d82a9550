/*
 * Picks one friction or bounce value for two touching surfaces and registers the material types
 * for content.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/content/Reflection.h"

#include <algorithm>

namespace roll {

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) {
  // Relies on the enum's order, where the larger value wins: 0.2 with Average and 0.6 with Minimum
  // gives 0.2, while Average on both gives 0.4.
  switch (std::max(ma, mb)) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    default: return (a + b) * 0.5f;
  }
}

}  // namespace roll

ROLL_STRUCT(roll::PhysicMaterial)
ROLL_ENUM(roll::PhysicMaterialCombine, {{"Average", roll::PhysicMaterialCombine::Average},
                                        {"Minimum", roll::PhysicMaterialCombine::Minimum},
                                        {"Multiply", roll::PhysicMaterialCombine::Multiply},
                                        {"Maximum", roll::PhysicMaterialCombine::Maximum}})

#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

/// Spins its object by a fixed turn every physics step, so the rate follows the physics step
/// rate, not the frame rate.
class WNDRotator : public roll::Component {
public:
  /// Euler angles in degrees per physics step, about the object's own axes.
  roll::Vector3 rotationSpeed;

  void FixedUpdate() override;

  static void Reflect(roll::TypeBuilder<WNDRotator>& t);
};

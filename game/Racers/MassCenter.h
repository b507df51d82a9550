#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

/// Places a body's centre of mass on a marker object at creation, so that a body's balance
/// point can be shifted without changing its shape.
class MassCenter : public roll::Component {
public:
  roll::Ref<roll::Rigidbody> myRig;
  /// Marker whose local position (relative to its parent) becomes the centre of mass, in the
  /// body's own space.
  roll::Ref<roll::Transform> centerOfMass;

  void Awake() override;

  static void Reflect(roll::TypeBuilder<MassCenter>& t);
};

#pragma once

#include "game/Obstacles/BaseRotator.h"

#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenHandle.h"

/// A turning obstacle whose turning part is a physics body (kinematic, as a rule): each tween
/// update hands the body its next rotation through `MoveRotation`, so the physics step moves it
/// there and it pushes the racers it meets on the way.
class BaseBodyRotator : public BaseRotator {
public:
  roll::Ref<roll::Rigidbody> objectBody;

  static void Reflect(roll::TypeBuilder<BaseBodyRotator>& t);

protected:
  /// A relative turn of `objectBody` by `eulers` (degrees), on the fixed step, linked to the
  /// body.
  roll::TweenHandle TurnBody(roll::Vector3 eulers, float duration, roll::RotateMode mode) const;
};

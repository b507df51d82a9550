#pragma once

#include "game/Obstacles/BaseRotator.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenHandle.h"

#include <memory>

/// A turning obstacle whose turning part is a physics body (kinematic, as a rule): each tween
/// update hands the body its next rotation through `MoveRotation`, so the physics step moves it
/// there and it pushes the racers it meets on the way.
class BaseBodyRotator : public BaseRotator {
public:
  roll::Ref<roll::Rigidbody> objectBody;

  static void Reflect(roll::TypeBuilder<BaseBodyRotator>& t);

protected:
  /// A relative turn of `objectBody` by `eulers` (degrees), on the fixed step, linked to the
  /// body. Turns of one obstacle read their start from each other: a turn that starts in the
  /// physics step where the previous one ended starts from that one's end rotation, which the
  /// body only reaches during the step.
  roll::TweenHandle TurnBody(roll::Vector3 eulers, float duration, roll::RotateMode mode) const;

private:
  /// The rotation last handed to the body, and the physics step it was handed in.
  struct PendingTurn {
    roll::Quaternion rotation;
    float fixedTime = -1;
  };
  std::shared_ptr<PendingTurn> pending = std::make_shared<PendingTurn>();
};

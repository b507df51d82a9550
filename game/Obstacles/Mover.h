#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenTypes.h"

/// A gate that slides open by `moveVector` and back on a fixed timetable, endlessly: open,
/// hold, close, hold. Durations follow the vertical travel only; the gate may start anywhere
/// along it (`startPosition`). All moves are of `objectTransform`'s local position.
class Mover : public roll::Component {
public:
  roll::Ref<roll::Transform> objectTransform;
  /// Local units on the vertical axis, from `moveVector.y` (open) to 0 (closed); limited to
  /// that range at the first frame.
  float startPosition = 0;
  /// The opening travel from the closed position, in local units; y is 0 or negative.
  roll::Vector3 moveVector;
  /// Local units per second along the vertical axis.
  float moveSpeed = 0;
  roll::LoopType loopType = roll::LoopType::Restart;
  /// Seconds held open.
  float openGateWaitTime = 1;
  /// Seconds held closed.
  float closeGateWaitTime = 1;

  void Start() override;

  static void Reflect(roll::TypeBuilder<Mover>& t);

private:
  roll::Routine MoveLogic();
};

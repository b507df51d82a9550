#include "game/Obstacles/Rotator.h"

#include "engine/tween/TransformShortcuts.h"

using namespace roll;

Routine Rotator::RotateLogic() {
  co_await NextFrame();
  // The relative setting makes rotateVector an amount to turn by, not a target angle.
  tween::DORotate(objectToRotateTransform.get(), rotateVector, TurnDuration(), rotateMode)
      .SetRelative()
      .SetEase(rotateEase)
      .SetLoops(-1, loopType);
}

// clang-format off
void Rotator::Reflect(TypeBuilder<Rotator>& t) {
  t.Field("objectToRotateTransform", &Rotator::objectToRotateTransform).Required().Field("rotateEase", &Rotator::rotateEase);
}
// clang-format on

ROLL_COMPONENT(Rotator, BaseRotator)

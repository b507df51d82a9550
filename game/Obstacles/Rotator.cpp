/*
 * Starts one endless tween after a frame's wait; the routine then ends and the tween keeps turning
 * the part.
 */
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

void Rotator::Reflect(TypeBuilder<Rotator>& t) {
  t.Field("objectToRotateTransform", &Rotator::objectToRotateTransform).Required().Field("rotateEase", &Rotator::rotateEase);
}

ROLL_COMPONENT(Rotator, BaseRotator)

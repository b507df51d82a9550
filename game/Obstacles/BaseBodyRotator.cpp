#include "game/Obstacles/BaseBodyRotator.h"

#include "engine/tween/BodyShortcuts.h"

using namespace roll;

TweenHandle BaseBodyRotator::TurnBody(Vector3 eulers, float duration, RotateMode mode) const {
  // Relative to the starting rotation: a body at 30 degrees about y, turned by 90, ends at 120.
  return tween::DORotate(objectBody.get(), eulers, duration, mode).SetRelative();
}

void BaseBodyRotator::Reflect(TypeBuilder<BaseBodyRotator>& t) {
  t.Field("objectBody", &BaseBodyRotator::objectBody).Required();
}

ROLL_COMPONENT(BaseBodyRotator, BaseRotator)

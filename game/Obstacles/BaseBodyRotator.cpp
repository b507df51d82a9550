#include "game/Obstacles/BaseBodyRotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

using namespace roll;

TweenHandle BaseBodyRotator::TurnBody(Vector3 eulers, float duration, RotateMode mode) const {
  Rigidbody* target = objectBody.get();
  if (!target) {
    log::Warn("game", "{}: no body to turn", gameObject()->name());
    return {};
  }
  const Ref<Rigidbody> body(target);
  // The body's own rotation is that of the last physics step; a target handed over in this
  // step is where it is going.
  return Tween::Rotate(
             [body, state = pending]() -> Quaternion {
               if (state->fixedTime == Time::fixedTime()) return state->rotation;
               const Rigidbody* b = body.get();
               return b ? b->rotation() : Quaternion::identity();
             },
             [body, state = pending](Quaternion q) {
               Rigidbody* b = body.get();
               if (!b) return;
               b->MoveRotation(q);
               state->rotation = q;
               state->fixedTime = Time::fixedTime();
             },
             eulers, duration, mode)
      .SetUpdate(UpdateType::Fixed)
      .SetRelative()
      .SetTarget(target);
}

void BaseBodyRotator::Reflect(TypeBuilder<BaseBodyRotator>& t) { t.Field("objectBody", &BaseBodyRotator::objectBody); }

ROLL_COMPONENT(BaseBodyRotator, BaseRotator)

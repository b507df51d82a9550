/*
 * Waits one frame, then starts a single endless turn of the body.
 */
#include "game/Obstacles/BodyRotator.h"

using namespace roll;

Routine BodyRotator::RotateLogic() {
  co_await NextFrame();
  // With rotateVector (0, 180, 0) and rotateSpeed 90 each loop lasts 2 seconds; -1 repeats it
  // without end.
  TurnBody(rotateVector, TurnDuration(), rotateMode).SetEase(rotateEase).SetLoops(-1, loopType);
}

void BodyRotator::Reflect(TypeBuilder<BodyRotator>& t) { t.Field("rotateEase", &BodyRotator::rotateEase); }

ROLL_COMPONENT(BodyRotator, BaseBodyRotator)

#include "game/Obstacles/Bridge.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformShortcuts.h"

using namespace roll;

namespace {

// Folds a null collider and a collider without a body into one null result, so callers test once.
Transform* BodyTransformOf(Collider* other) { return other ? other->bodyTransform() : nullptr; }

}  // namespace

Routine Bridge::RotateLogic() {
  co_await NextFrame();
  Transform* part = objectToRotateTransform.get();
  const float duration = TurnDuration();
  // The two turns are relative and opposite, so their sum is zero; with a turn of 2 s and both
  // waits at 1 s, one pass lasts 6 s.
  Sequence::Create()
      .Append(tween::DORotate(part, rotateVector, duration, rotateMode).SetRelative().SetEase(rotateEase))
      .AppendInterval(openWaitTime)
      .Append(tween::DORotate(part, -rotateVector, duration, rotateMode).SetRelative().SetEase(rotateEase))
      .AppendInterval(closeWaitTime)
      .SetLoops(-1, loopType);
}

void Bridge::OnEnterBridge(Collider* other) {
  if (Transform* racer = BodyTransformOf(other)) racer->SetParent(objectToRotateTransform.get(), true);
}

void Bridge::OnExitBridge(Collider* other) {
  if (Transform* racer = BodyTransformOf(other)) racer->SetParent(nullptr, true);
}

// clang-format off
void Bridge::Reflect(TypeBuilder<Bridge>& t) {
  t.Field("openWaitTime", &Bridge::openWaitTime).Min(0)
      .Field("closeWaitTime", &Bridge::closeWaitTime).Min(0)
      .Operation("OnEnterBridge", &Bridge::OnEnterBridge)
      .Operation("OnExitBridge", &Bridge::OnExitBridge);
}
// clang-format on

ROLL_COMPONENT(Bridge, Rotator)

#include "game/Obstacles/Mover.h"

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformShortcuts.h"

#include <cmath>

using namespace roll;

void Mover::Start() { StartRoutine(MoveLogic()); }

Routine Mover::MoveLogic() {
  const float y = moveVector.y;
  // Written for a downward travel; with y > 0 the range is inverted and every start lands on
  // one of its two ends.
  if (startPosition < y)
    startPosition = y;
  else if (startPosition > 0)
    startPosition = 0;
  const float s = startPosition;
  const Vector3 start(0, s, 0);

  // The shift must come before the sequence, because the slides below are relative and are
  // measured from the shifted position.
  tween::DOLocalMove(objectTransform.get(), start, 0).SetRelative();
  co_await EndOfFrame();
  co_await EndOfFrame();
  co_await NextFixedStep();

  Transform* gate = objectTransform.get();
  auto slide = [&](Vector3 by, float verticalDistance) {
    return tween::DOLocalMove(gate, by, std::fabs(verticalDistance) / moveSpeed).SetRelative().SetEase(Ease::Linear);
  };
  // The three slides add up to zero, so a pass ends where it began. With moveVector (0, -4, 0),
  // startPosition -1 and moveSpeed 2 they move y by -3 in 1.5 s, +4 in 2 s and -1 in 0.5 s.
  Sequence::Create()
      .Append(slide(moveVector - start, y - s))
      .AppendInterval(openGateWaitTime)
      .Append(slide(-moveVector, y))
      .AppendInterval(closeGateWaitTime)
      .Append(slide(start, s))
      .SetLoops(-1, loopType);
}

// clang-format off
void Mover::Reflect(TypeBuilder<Mover>& t) {
  t.Field("objectTransform", &Mover::objectTransform).Required()
      .Field("startPosition", &Mover::startPosition)
      .Field("moveVector", &Mover::moveVector)
      .Field("moveSpeed", &Mover::moveSpeed).Positive()
      .Field("loopType", &Mover::loopType)
      .Field("openGateWaitTime", &Mover::openGateWaitTime).Min(0)
      .Field("closeGateWaitTime", &Mover::closeGateWaitTime).Min(0);
}
// clang-format on

ROLL_COMPONENT(Mover, roll::Component)

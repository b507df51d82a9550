#include "game/Obstacles/PendulumRotator.h"

#include "engine/tween/Sequence.h"

#include <cmath>

using namespace roll;

Ease PendulumRotator::EaseOfStep(std::size_t index) const { return rotateEases[index]; }

Routine PendulumRotator::RotateLogic() {
  const float x = rotateVector.x, y = rotateVector.y, z = rotateVector.z;
  const float configured = startPosition;
  startPosition = std::fabs(configured) > z ? z : std::fabs(configured);
  const float s = startPosition;

  // The instant turn uses the configured phase as it stands; the swing below works with the
  // limited one. A start position outside the swing (or negative) therefore offsets the whole
  // swing by the difference, so content keeps its start positions within [0, z].
  TurnBody({0, 0, configured}, 0, RotateMode::Fast);
  co_await EndOfFrame();
  co_await EndOfFrame();
  co_await NextFixedStep();

  const float swing = std::fabs(z) / rotateSpeed;
  Sequence::Create()
      .Append(TurnBody({x, y, z - s}, std::fabs(s - z) / rotateSpeed, rotateMode).SetEase(EaseOfStep(0)))
      .Append(TurnBody({-x, -y, -z}, swing, rotateMode).SetEase(EaseOfStep(1)))
      .Append(TurnBody({-x, -y, -z}, swing, rotateMode).SetEase(EaseOfStep(2)))
      .Append(TurnBody({x, y, z}, swing, rotateMode).SetEase(EaseOfStep(3)))
      .Append(TurnBody({0, 0, s}, std::fabs(s) / rotateSpeed, rotateMode).SetEase(EaseOfStep(3)))
      .SetUpdate(UpdateType::Fixed)
      .SetLoops(-1, loopType);
}

// clang-format off
void PendulumRotator::Reflect(TypeBuilder<PendulumRotator>& t) {
  t.Field("startPosition", &PendulumRotator::startPosition).Field("rotateEases", &PendulumRotator::rotateEases).MinCount(4);
}
// clang-format on

ROLL_COMPONENT(PendulumRotator, BaseBodyRotator)

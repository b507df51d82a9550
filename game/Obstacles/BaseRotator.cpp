#include "game/Obstacles/BaseRotator.h"

using namespace roll;

void BaseRotator::Start() { StartRoutine(RotateLogic()); }

// clang-format off
void BaseRotator::Reflect(TypeBuilder<BaseRotator>& t) {
  // rotateSpeed must be positive because TurnDuration divides by it.
  t.Field("rotateVector", &BaseRotator::rotateVector)
      .Field("rotateSpeed", &BaseRotator::rotateSpeed).Positive()
      .Field("rotateMode", &BaseRotator::rotateMode)
      .Field("loopType", &BaseRotator::loopType);
}
// clang-format on

ROLL_COMPONENT(BaseRotator, roll::Component)

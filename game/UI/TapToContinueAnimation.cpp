#include "game/UI/TapToContinueAnimation.h"

#include "engine/content/Reflection.h"
#include "engine/tween/TransformShortcuts.h"

using namespace roll;

void TapToContinueAnimation::Start() {
  myTransform->SetLocalScale(Vector3::one());
  tween::DOScale(myTransform.get(), scale, duration).SetLoops(-1, LoopType::Yoyo);
}

// clang-format off
void TapToContinueAnimation::Reflect(TypeBuilder<TapToContinueAnimation>& t) {
  t.Field("myTransform", &TapToContinueAnimation::myTransform).Required()
      .Field("duration", &TapToContinueAnimation::duration).Min(0.01)
      .Field("scale", &TapToContinueAnimation::scale);
}
// clang-format on

ROLL_COMPONENT(TapToContinueAnimation, roll::Component)

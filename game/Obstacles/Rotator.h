#pragma once

#include "game/Obstacles/BaseRotator.h"

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

/// Turns a transform by `rotateVector` per loop, endlessly, one frame after its first frame.
class Rotator : public BaseRotator {
public:
  roll::Ref<roll::Transform> objectToRotateTransform;
  /// Curve of each turn; out-quad is the tweening facility's own default.
  roll::Ease rotateEase = roll::Ease::OutQuad;

  static void Reflect(roll::TypeBuilder<Rotator>& t);

protected:
  roll::Routine RotateLogic() override;
};

#pragma once

#include "game/Obstacles/BaseBodyRotator.h"

#include "engine/tween/Ease.h"

/// Turns a physics body by `rotateVector` per loop, endlessly, one frame after its first frame.
class BodyRotator : public BaseBodyRotator {
public:
  /// Curve of each turn; out-quad is the tweening facility's own default.
  roll::Ease rotateEase = roll::Ease::OutQuad;

  static void Reflect(roll::TypeBuilder<BodyRotator>& t);

protected:
  roll::Routine RotateLogic() override;
};

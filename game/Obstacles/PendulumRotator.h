#pragma once

#include "game/Obstacles/BaseBodyRotator.h"

#include "engine/tween/Ease.h"

#include <vector>

/// Swings a physics body about z between −z and +z of `rotateVector` (the amplitude), through
/// 0, starting at the phase `startPosition`; x and y are swung along with it.
class PendulumRotator : public BaseBodyRotator {
public:
  /// Degrees about z where the swing starts, from 0 to the amplitude; kept limited to that
  /// range (as its absolute value) once the swing is built.
  float startPosition = 0;
  /// Curves of the swing's steps: up to +z, down to 0, down to −z, up to 0 (the fourth also
  /// serves the last step, back to the start). Missing entries use the default curve.
  std::vector<roll::Ease> rotateEases = std::vector<roll::Ease>(4, roll::Ease::OutQuad);

  static void Reflect(roll::TypeBuilder<PendulumRotator>& t);

protected:
  roll::Routine RotateLogic() override;

private:
  roll::Ease EaseOfStep(std::size_t index) const;
};

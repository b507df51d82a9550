#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenTypes.h"

/// Base of the turning obstacles. At the first frame it starts `RotateLogic` as a routine of
/// its own; each member builds one endless tween (or sequence) there and leaves the motion to
/// the tweening facility, which runs it for as long as its target exists.
class BaseRotator : public roll::Component {
public:
  /// Degrees about x, y and z added by one turn.
  roll::Vector3 rotateVector;
  /// Degrees per second; a turn lasts its angle divided by it.
  float rotateSpeed = 0;
  roll::RotateMode rotateMode = roll::RotateMode::Fast;
  roll::LoopType loopType = roll::LoopType::Restart;

  void Start() override;

  static void Reflect(roll::TypeBuilder<BaseRotator>& t);

protected:
  virtual roll::Routine RotateLogic() = 0;

  /// Seconds of one turn by the whole `rotateVector`.
  float TurnDuration() const { return rotateVector.magnitude() / rotateSpeed; }
};

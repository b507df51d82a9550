#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// Makes a hint breathe: from its first frame on, its local scale goes from 1 to `scale` and
/// back, each half taking `duration` seconds, without end.
class TapToContinueAnimation : public roll::Component {
public:
  roll::Ref<roll::Transform> myTransform;
  /// Seconds of one half of the pulse.
  float duration = 1;
  /// Local scale at the top of the pulse.
  roll::Vector3 scale{1.2f, 1.2f, 1.2f};

  void Start() override;

  static void Reflect(roll::TypeBuilder<TapToContinueAnimation>& t);
};

#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"

/// The trigger volume at the end of the track: reports every racer that enters it on the
/// race hub's `OnRacerFinishRace`.
class FinishLine : public roll::Component {
public:
  /// Layers of the racers' colliders.
  roll::LayerMask finishLayerMask;

  void OnTriggerEnter(roll::Collider* other) override;

  static void Reflect(roll::TypeBuilder<FinishLine>& t);
};

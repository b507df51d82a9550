#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

/// The layout of a race that a world brings with it: spawn locations, checkpoints and the final
/// line. Sits on the root of a world template; when the world is placed (at the level manager's
/// first frame) it hands itself to the scene's race manager, which then spawns the racers.
class RaceTrack : public roll::Component {
public:
  /// Its children, in child order, are the spawn locations.
  roll::Ref<roll::Transform> spawnLocationsParent;
  /// Its children, in track order, are the checkpoints.
  roll::Ref<roll::Transform> checkpointsParent;
  /// The point at the end of the track to which the live ranking measures.
  roll::Ref<roll::Transform> finalLine;

  void Awake() override;

  static void Reflect(roll::TypeBuilder<RaceTrack>& t);
};

#pragma once

#include "game/Progress/LevelsSO.h"
#include "game/Race/CameraStartAnimation.h"

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

/// Opens the race: at the first frame it loads the stored level, places the current world in
/// the scene and starts the opening camera flight, or goes straight to the countdown when the
/// level has already been raced in this run.
class LevelManager : public roll::Component {
public:
  roll::Ref<LevelsSO> levelSo;
  roll::Ref<CameraStartAnimation> cameraStartAnimation;

  void Start() override;

  static void Reflect(roll::TypeBuilder<LevelManager>& t);
};

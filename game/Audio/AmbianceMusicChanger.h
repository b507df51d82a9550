#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"

#include <string>

namespace AmbianceMusicSystem {

/// Put into a scene to give it its own music: at creation it asks the music player for a
/// smooth change to `clipName`, unless the music is already on that clip
/// or on its way to it.
class AmbianceMusicChanger : public roll::Component {
public:
  std::string clipName;
  /// Seconds of the fade out, and again of the fade in.
  float changeTime = 1;

  void Awake() override;

  static void Reflect(roll::TypeBuilder<AmbianceMusicChanger>& t);
};

}  // namespace AmbianceMusicSystem

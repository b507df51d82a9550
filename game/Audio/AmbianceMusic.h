#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/content/TypeBuilder.h"

#include <string>

namespace AmbianceMusicSystem {

/// One named piece of background music, as listed on the music player.
class AmbianceMusic {
public:
  /// The key the clip is changed to by.
  std::string name;
  roll::Ref<roll::AudioClip> audioClip;

  static void Reflect(roll::TypeBuilder<AmbianceMusic>& t);
};

}  // namespace AmbianceMusicSystem

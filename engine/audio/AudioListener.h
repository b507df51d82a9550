#pragma once

#include "engine/core/Component.h"

namespace roll {

/// The ears of the game: the master volume and pause over every source. The component marks
/// the object that listens (the camera); the volume and pause are global whether one is in
/// the scene or not.
class AudioListener : public Component {
public:
  /// 0 to 1 (values outside are clamped); 1 at start-up.
  static float volume() { return volume_; }
  static void SetVolume(float volume);
  /// True holds every source where it is; false resumes them.
  static bool pause() { return pause_; }
  static void SetPause(bool pause);

  /// Volume 1, not paused, told to the backend (tests; `AudioSystem::Reset` calls it).
  static void ResetDefaults();

private:
  static inline float volume_ = 1;
  static inline bool pause_ = false;
};

}  // namespace roll

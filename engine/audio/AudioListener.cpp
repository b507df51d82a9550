/*
 * Keeps the global volume and pause in static fields and passes each change straight to the
 * current backend; AudioSystem reads the same fields to bring a newly set backend up to date.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/Reflection.h"
#include "engine/math/Mathf.h"

namespace roll {

void AudioListener::SetVolume(float volume) {
  volume_ = Mathf::Clamp01(volume);
  AudioSystem::backend().SetMasterVolume(volume_);
}

void AudioListener::SetPause(bool pause) {
  pause_ = pause;
  AudioSystem::backend().SetPaused(pause_);
}

void AudioListener::ResetDefaults() {
  volume_ = 1;
  pause_ = false;
  AudioSystem::backend().SetMasterVolume(volume_);
  AudioSystem::backend().SetPaused(pause_);
}

}  // namespace roll

ROLL_COMPONENT(roll::AudioListener, roll::Component)

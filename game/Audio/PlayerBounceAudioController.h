#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

/// Plays the player's bounce sound (the clip of the audio source on its own object) each time
/// a bouncer throws the player back; a second bounce restarts it.
class PlayerBounceAudioController : public roll::Component {
public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void PlayBounceAudio();

private:
  roll::Ref<roll::AudioSource> audioSource;
};

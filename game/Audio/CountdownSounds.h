#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"

/// The race countdown's sounds: a beep for each of "3", "2", "1" and the "go" sound, played as
/// one-shots on `audioSource` when the countdown animation's events call `PlayBeep` and `PlayGo`.
/// An empty source or clip stays silent.
class CountdownSounds : public roll::Component {
public:
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> beepClip;
  roll::Ref<roll::AudioClip> goClip;

  void PlayBeep();
  void PlayGo();

  static void Reflect(roll::TypeBuilder<CountdownSounds>& t);
};

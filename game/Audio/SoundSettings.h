#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// The sound toggle: switches every sound of the game on and off through the listener's
/// volume, and keeps the choice in the store under "SoundSettings" (0 on, 1 off).
class SoundSettings : public roll::Component {
public:
  static constexpr const char* kKey = "SoundSettings";

  roll::Ref<roll::GameObject> soundOn;
  roll::Ref<roll::GameObject> soundOff;
  /// Plays the click; may be empty.
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> clickSound;

  void Awake() override;
  /// The toggle button's press handler.
  void OnClickSoundSettings();

  static void Reflect(roll::TypeBuilder<SoundSettings>& t);

private:
  void InitializeSoundSettings();
  int LoadSoundSettings() const;
  void SaveSoundSettings(int value) const;
  void SoundOn();
  void SoundOff();
};

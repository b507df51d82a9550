#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// The music toggle: mutes and unmutes the music player (the music runs on silently), and keeps
/// the choice in the store under "AmbianceMusicSettings" (0 on, 1 off).
class AmbianceMusicSettings : public roll::Component {
public:
  static constexpr const char* kKey = "AmbianceMusicSettings";

  roll::Ref<roll::GameObject> ambianceMusicOn;
  roll::Ref<roll::GameObject> ambianceMusicOff;
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> clickSound;

  void Awake() override;
  void OnClickAmbianceMusicSettings();

  static void Reflect(roll::TypeBuilder<AmbianceMusicSettings>& t);

private:
  void InitializeAmbianceMusicSettings();
  int GetAmbianceMusicSettings() const;
  void SetAmbianceMusicSettings(int value) const;
  void AmbianceMusicOn();
  void AmbianceMusicOff();
};

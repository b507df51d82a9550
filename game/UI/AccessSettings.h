#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

/// The access popup's own controls: the reset of the keys to their defaults.
class AccessSettings : public roll::Component {
public:
  /// The line that says why a key was refused; cleared by a reset. May be empty.
  roll::Ref<roll::Text> status;
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> clickSound;

  void OnEnable() override;
  void OnPressResetKeys();

  static void Reflect(roll::TypeBuilder<AccessSettings>& t);

private:
  void PlayClick();
};

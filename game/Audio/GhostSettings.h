#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// The ghost toggle: whether a race shows the ghost of the player's best run of the world. The
/// choice is kept in the store under "GhostSettings" (0 or absent on, 1 off) and read by the
/// next race.
class GhostSettings : public roll::Component {
public:
  roll::Ref<roll::GameObject> _ghostOn;
  roll::Ref<roll::GameObject> _ghostOff;
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> clickSound;

  void Awake() override;
  void OnPressGhostSettingsButton();

  static void Reflect(roll::TypeBuilder<GhostSettings>& t);
};

#pragma once

#include "engine/core/Component.h"

/// Applies the stored settings at creation: the language, the listener's volume, the music
/// player's mute and the haptics manager's vibration flag. Shows no icon and plays nothing. Must be
/// created after the music player and the haptics manager exist.
class PlayerSettingsInitialize : public roll::Component {
public:
  void Awake() override;

private:
  void InitializeSoundSettings();
  void InitializeAmbianceMusicSettings();
  void InitializeVibrationSettings();
  int LoadSoundSettings() const;
  int LoadAmbianceMusicSettings() const;
  int LoadVibrationSettings() const;
};

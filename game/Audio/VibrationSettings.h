#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// The vibration toggle: switches the haptics manager's `isVibrationOn` (switching on plays
/// the selection preset as a sample), and keeps the choice in the store under
/// "VibrationSettings" (0 on, 1 off).
class VibrationSettings : public roll::Component {
public:
  static constexpr const char* kKey = "VibrationSettings";

  roll::Ref<roll::GameObject> _vibrationOn;
  roll::Ref<roll::GameObject> _vibrationOff;
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> clickSound;

  void Awake() override;
  void OnPressVibrationSettingsButton();

  static void Reflect(roll::TypeBuilder<VibrationSettings>& t);

private:
  void InitializeVibrationSettings();
  int GetVibrationSettings() const;
  void SetVibrationSettings(int value) const;
  void VibrateOn();
  void VibrateOff();
};

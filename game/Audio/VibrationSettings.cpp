/*
 * Switches vibration through the shared HapticManager and keeps the icon and the stored choice in
 * step with it. A press reads the store, flips the manager's flag and the icon, then saves the new
 * value for the next press: 0 becomes 1 and 1 becomes 0.
 */
#include "game/Audio/VibrationSettings.h"

#include "game/Audio/HapticManager.h"
#include "game/Audio/SettingsToggle.h"

#include "engine/content/Reflection.h"

using namespace roll;

void VibrationSettings::Awake() { InitializeVibrationSettings(); }

void VibrationSettings::InitializeVibrationSettings() {
  const int stored = GetVibrationSettings();
  // A stored value other than 0 or 1 matches neither branch and leaves both icons as they were.
  if (stored == 0)
    SettingsToggle::ShowIcon(_vibrationOn.get(), _vibrationOff.get());
  else if (stored == 1)
    SettingsToggle::ShowIcon(_vibrationOff.get(), _vibrationOn.get());
}

int VibrationSettings::GetVibrationSettings() const { return SettingsToggle::Load(kKey); }
void VibrationSettings::SetVibrationSettings(int value) const { SettingsToggle::Save(kKey, value); }

void VibrationSettings::VibrateOn() {
  // Without a manager the flag and the sample are skipped, but the icon still changes and the
  // caller still saves the choice.
  if (auto* haptics = HapticManager::instance()) {
    haptics->isVibrationOn = true;
    // Comes after the flag is set, so vibration already counts as on when the sample is requested.
    haptics->VibrateSelection();
  }
  SettingsToggle::ShowIcon(_vibrationOn.get(), _vibrationOff.get());
}

void VibrationSettings::VibrateOff() {
  if (auto* haptics = HapticManager::instance()) haptics->isVibrationOn = false;
  SettingsToggle::ShowIcon(_vibrationOff.get(), _vibrationOn.get());
}

void VibrationSettings::OnPressVibrationSettingsButton() {
  if (GetVibrationSettings() == 1) {
    VibrateOn();
    SetVibrationSettings(0);
  } else if (GetVibrationSettings() == 0) {
    VibrateOff();
    SetVibrationSettings(1);
  }
  SettingsToggle::PlayClick(audioSource.get(), clickSound.get());
}

void VibrationSettings::Reflect(TypeBuilder<VibrationSettings>& t) {
  t.Field("_vibrationOn", &VibrationSettings::_vibrationOn)
      .Field("_vibrationOff", &VibrationSettings::_vibrationOff)
      .Field("audioSource", &VibrationSettings::audioSource)
      .Field("clickSound", &VibrationSettings::clickSound)
      .Operation("OnPressVibrationSettingsButton", &VibrationSettings::OnPressVibrationSettingsButton);
}

ROLL_COMPONENT(VibrationSettings, roll::Component)

#include "game/Audio/PlayerSettingsInitialize.h"

#include "game/Audio/AmbianceMusicController.h"
#include "game/Audio/AmbianceMusicSettings.h"
#include "game/Audio/HapticManager.h"
#include "game/Audio/SettingsToggle.h"
#include "game/Audio/SoundSettings.h"
#include "game/Audio/VibrationSettings.h"
#include "game/Core/KeyBindings.h"
#include "game/UI/AccessSettings.h"
#include "game/UI/LanguageSettings.h"

#include "engine/audio/AudioListener.h"
#include "engine/content/Reflection.h"

using namespace roll;
using AmbianceMusicSystem::AmbianceMusicController;

void PlayerSettingsInitialize::Awake() {
  LanguageSettings::ApplyStoredLanguage();
  KeyBindings::ApplyStored();
  AccessSettings::ApplyStored();
  InitializeSoundSettings();
  InitializeAmbianceMusicSettings();
  InitializeVibrationSettings();
}

int PlayerSettingsInitialize::LoadSoundSettings() const { return SettingsToggle::Load(SoundSettings::kKey); }
int PlayerSettingsInitialize::LoadAmbianceMusicSettings() const {
  return SettingsToggle::Load(AmbianceMusicSettings::kKey);
}
int PlayerSettingsInitialize::LoadVibrationSettings() const { return SettingsToggle::Load(VibrationSettings::kKey); }

void PlayerSettingsInitialize::InitializeSoundSettings() {
  const int stored = LoadSoundSettings();
  if (stored == 0)
    AudioListener::SetVolume(1);
  else if (stored == 1)
    AudioListener::SetVolume(0);
}

// Uses mute rather than volume, so the level that fades return to is not touched.
void PlayerSettingsInitialize::InitializeAmbianceMusicSettings() {
  auto* music = AmbianceMusicController::instance();
  if (!music) return;
  const int stored = LoadAmbianceMusicSettings();
  if (stored == 0)
    music->MuteSwitch(false);
  else if (stored == 1)
    music->MuteSwitch(true);
}

void PlayerSettingsInitialize::InitializeVibrationSettings() {
  auto* haptics = HapticManager::instance();
  if (!haptics) return;
  const int stored = LoadVibrationSettings();
  // Any other stored value leaves the flag as it was.
  if (stored == 0)
    haptics->isVibrationOn = true;
  else if (stored == 1)
    haptics->isVibrationOn = false;
}

ROLL_COMPONENT(PlayerSettingsInitialize, roll::Component)

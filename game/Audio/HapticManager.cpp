/*
 * Sends vibration requests to the haptics backend, gated by the player's setting and by whether
 * the device supports presets. Awake asks the backend about support once, and the Vibrate methods
 * rely on that stored answer.
 */
#include "game/Audio/HapticManager.h"

#include "engine/content/Reflection.h"
#include "engine/platform/haptics/Haptics.h"

void HapticManager::Awake() {
  Utility::PersistentSingleton<HapticManager>::Awake();
  if (IsDuplicate()) return;
  // Overwrites whatever value the field held before, including one given in content.
  hapticsSupported = roll::Haptics::Current().SupportsPresets();
}

void HapticManager::VibrateSelection() {
  if (isVibrationOn && hapticsSupported) roll::Haptics::Current().Play(roll::HapticPreset::Selection);
}

void HapticManager::VibrateSoft() {
  if (isVibrationOn && hapticsSupported) roll::Haptics::Current().Play(roll::HapticPreset::SoftImpact);
}

void HapticManager::VibrateMedium() {
  if (isVibrationOn && hapticsSupported) roll::Haptics::Current().Play(roll::HapticPreset::MediumImpact);
}

void HapticManager::VibrateHard() {
  // The setting is checked first so that it silences the plain vibration too; the lighter methods
  // have no such fallback and stay still on a device without presets.
  if (!isVibrationOn) return;
  if (hapticsSupported)
    roll::Haptics::Current().Play(roll::HapticPreset::HeavyImpact);
  else
    roll::Haptics::Current().Vibrate();
}

void HapticManager::Reflect(roll::TypeBuilder<HapticManager>& t) {
  t.Field("hapticsSupported", &HapticManager::hapticsSupported)
      .Field("isVibrationOn", &HapticManager::isVibrationOn)
      .Operation("VibrateSelection", &HapticManager::VibrateSelection)
      .Operation("VibrateSoft", &HapticManager::VibrateSoft)
      .Operation("VibrateMedium", &HapticManager::VibrateMedium)
      .Operation("VibrateHard", &HapticManager::VibrateHard);
}

ROLL_COMPONENT(HapticManager, roll::Component)

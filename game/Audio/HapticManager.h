#pragma once

#include "engine/content/TypeBuilder.h"
#include "game/Core/StaticInstance.h"

/// All tactile feedback of the game: plays the device's preset patterns while vibration is on.
/// One instance for the run, in the boot scene.
class HapticManager : public Utility::PersistentSingleton<HapticManager> {
public:
  /// Whether the device plays preset patterns; set at creation from the haptics backend.
  bool hapticsSupported = true;
  /// The player's vibration setting, kept in line with the store by the settings.
  bool isVibrationOn = true;

  void Awake() override;

  void VibrateSelection();
  void VibrateSoft();
  void VibrateMedium();
  /// The heavy preset; on a device without presets, the plain vibration instead.
  void VibrateHard();

  static void Reflect(roll::TypeBuilder<HapticManager>& t);
};

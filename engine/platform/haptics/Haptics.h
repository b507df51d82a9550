#pragma once

#include "engine/platform/haptics/HapticPreset.h"

namespace roll {

/// The device's tactile feedback: preset patterns where the device supports them, and the
/// plain vibration. Game code reaches the current backend through `Haptics::Current()`.
class Haptics {
public:
  virtual ~Haptics() = default;

  /// Whether this device can play the preset patterns.
  virtual bool SupportsPresets() const = 0;
  /// Plays a preset; nothing happens where presets are not supported.
  virtual void Play(HapticPreset preset) = 0;
  /// The device's plain vibration (a fixed, longer buzz); nothing where the device has none.
  virtual void Vibrate() = 0;

  /// The backend in use: the one given to `Use`, else a `NullHaptics`.
  static Haptics& Current();
  /// Makes `haptics` the current backend. The caller keeps it alive until it calls `Use`
  /// again; null goes back to the `NullHaptics`.
  static void Use(Haptics* haptics);
};

}  // namespace roll

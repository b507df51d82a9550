#pragma once

#include "engine/platform/haptics/Haptics.h"

#include <memory>
#include <string>

namespace roll {

/// Haptics on SDL: rumble on the first haptic device that can rumble (a game pad, a phone's
/// vibrator). Presets are short rumbles of rising strength; the plain vibration is a longer
/// rumble at full strength. Without such a device presets are unsupported and nothing is felt.
class SdlHaptics final : public Haptics {
public:
  /// Starts SDL's haptic subsystem and opens the device; logs on the "haptics" channel what it
  /// found.
  SdlHaptics();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  bool SupportsPresets() const override;
  void Play(HapticPreset preset) override;
  void Vibrate() override;

  /// The opened device's name; empty when there is none.
  const std::string& deviceName() const { return deviceName_; }

private:
  struct Device;
  void Rumble(float strength, unsigned milliseconds);

  std::unique_ptr<Device> device_;
  std::string deviceName_;
  bool subsystemStarted_ = false;
};

}  // namespace roll

#pragma once

#include "engine/platform/haptics/Haptics.h"

#include <string>
#include <vector>

namespace roll {

/// A backend for tests: says what it is told about preset support and writes down every
/// request, in order ("Selection", "HeavyImpact", ..., "Vibrate" for the plain vibration),
/// presets included while it claims no support, so a test sees what the caller asked for.
class RecordingHaptics final : public Haptics {
public:
  explicit RecordingHaptics(bool supportsPresets = true) : supportsPresets_(supportsPresets) {}

  bool SupportsPresets() const override { return supportsPresets_; }
  void SetSupportsPresets(bool supported) { supportsPresets_ = supported; }
  void Play(HapticPreset preset) override;
  void Vibrate() override;

  const std::vector<std::string>& played() const { return played_; }
  void Clear() { played_.clear(); }

private:
  bool supportsPresets_;
  std::vector<std::string> played_;
};

}  // namespace roll

#pragma once

#include "engine/platform/haptics/Haptics.h"

namespace roll {

/// No haptics at all: presets unsupported, every call does nothing. The default backend, and
/// the one for headless runs.
class NullHaptics final : public Haptics {
public:
  bool SupportsPresets() const override;
  void Play(HapticPreset preset) override;
  void Vibrate() override;
};

}  // namespace roll

#pragma once

namespace roll {

/// The tactile patterns a device plays on request, from the lightest to the strongest.
enum class HapticPreset {
  Selection,   ///< a light tick: a choice changed
  SoftImpact,  ///< a soft knock: a purchase, an item equipped
  MediumImpact,
  HeavyImpact,
};

/// "Selection", "SoftImpact", "MediumImpact", "HeavyImpact".
const char* ToString(HapticPreset preset);

}  // namespace roll

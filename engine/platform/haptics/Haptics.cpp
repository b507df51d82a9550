/*
 * Routes callers to one process-wide backend, falling back to a shared do-nothing one while the
 * pointer is null, so the returned reference needs no check.
 */
#include "engine/platform/haptics/Haptics.h"

#include "engine/platform/haptics/NullHaptics.h"

namespace roll {
namespace {

Haptics* gCurrent = nullptr;

}  // namespace

const char* ToString(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return "Selection";
    case HapticPreset::SoftImpact: return "SoftImpact";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::HeavyImpact: return "HeavyImpact";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

Haptics& Haptics::Current() {
  static NullHaptics none;
  return gCurrent ? *gCurrent : none;
}

void Haptics::Use(Haptics* haptics) { gCurrent = haptics; }

}  // namespace roll

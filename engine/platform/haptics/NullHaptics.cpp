/*
 * Answers no to preset support and ignores both kinds of request.
 */
#include "engine/platform/haptics/NullHaptics.h"

namespace roll {

bool NullHaptics::SupportsPresets() const { return false; }

void NullHaptics::Play(HapticPreset) {}

void NullHaptics::Vibrate() {}

}  // namespace roll

/*
 * Both kinds of request append to one list, which keeps their relative order.
 */
#include "engine/platform/haptics/RecordingHaptics.h"

namespace roll {

void RecordingHaptics::Play(HapticPreset preset) { played_.emplace_back(ToString(preset)); }

void RecordingHaptics::Vibrate() { played_.emplace_back("Vibrate"); }

}  // namespace roll

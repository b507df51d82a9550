#include "engine/platform/haptics/Haptics.h"
#include "engine/platform/haptics/NullHaptics.h"
#include "engine/platform/haptics/RecordingHaptics.h"
#include "engine/platform/haptics/SdlHaptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace roll;

TEST(Haptics, CurrentIsTheNullBackendUnlessAnotherIsInUse) {
  EXPECT_NE(dynamic_cast<NullHaptics*>(&Haptics::Current()), nullptr);
  EXPECT_FALSE(Haptics::Current().SupportsPresets());
  Haptics::Current().Play(HapticPreset::HeavyImpact);  // nothing to feel, nothing to fail
  Haptics::Current().Vibrate();

  RecordingHaptics rec;
  Haptics::Use(&rec);
  EXPECT_EQ(&Haptics::Current(), &rec);
  Haptics::Current().Play(HapticPreset::Selection);
  Haptics::Current().Play(HapticPreset::SoftImpact);
  Haptics::Current().Play(HapticPreset::MediumImpact);
  Haptics::Current().Play(HapticPreset::HeavyImpact);
  Haptics::Current().Vibrate();
  EXPECT_EQ(rec.played(),
            (std::vector<std::string>{"Selection", "SoftImpact", "MediumImpact", "HeavyImpact", "Vibrate"}));

  Haptics::Use(nullptr);
  EXPECT_NE(dynamic_cast<NullHaptics*>(&Haptics::Current()), nullptr);
}

TEST(Haptics, SdlBackendSupportsPresetsExactlyWhenItOpenedADevice) {
  // Test machines have no rumble device; a machine with one must say so through its name.
  for (int round = 0; round < 2; ++round) {  // the haptic subsystem starts and stops cleanly
    auto sdl = std::make_unique<SdlHaptics>();
    EXPECT_EQ(sdl->SupportsPresets(), !sdl->deviceName().empty());
    sdl->Play(HapticPreset::Selection);
    sdl->Vibrate();
  }
}

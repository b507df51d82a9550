#include "game/Audio/HapticManager.h"
#include "game/Core/GameState.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/haptics/RecordingHaptics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace roll;

namespace {

class HapticManagerTest : public ::testing::Test {
protected:
  HapticManagerTest() {
    Clean();
    Haptics::Use(&device);
  }
  ~HapticManagerTest() override {
    Clean();
    Haptics::Use(nullptr);
  }
  static void Clean() { ResetGameState(); }

  HapticManager* Create() { return GameObject::Create("Haptics")->AddComponent<HapticManager>(); }

  RecordingHaptics device;
  FixedStepClock clock;
  PlayerLoop loop{clock};
};

}  // namespace

TEST_F(HapticManagerTest, TakesPresetSupportFromTheDeviceAtCreation) {
  for (bool supported : {true, false}) {
    // Removes the manager of the previous round, since a second one would count as a duplicate and
    // not become the instance.
    Clean();
    device.SetSupportsPresets(supported);
    HapticManager* m = Create();
    EXPECT_EQ(m->hapticsSupported, supported);
    EXPECT_TRUE(m->isVibrationOn);
    EXPECT_EQ(HapticManager::instance(), m);
  }
}

TEST_F(HapticManagerTest, PlaysPresetsOnlyWhileVibrationIsOnAndFallsBackForTheHeavyOne) {
  struct Case {
    bool vibrationOn;
    bool supported;
    std::vector<std::string> selection, soft, medium, hard;
  };
  const Case cases[] = {
      {true, true, {"Selection"}, {"SoftImpact"}, {"MediumImpact"}, {"HeavyImpact"}},
      {true, false, {}, {}, {}, {"Vibrate"}},
      {false, true, {}, {}, {}, {}},
      {false, false, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("vibration ") + (c.vibrationOn ? "on" : "off") + ", presets " +
                 (c.supported ? "supported" : "unsupported"));
    Clean();
    device.SetSupportsPresets(c.supported);
    HapticManager* m = Create();
    m->isVibrationOn = c.vibrationOn;
    // By name, as the scenes' buttons call them.
    const std::pair<const char*, const std::vector<std::string>*> calls[] = {{"VibrateSelection", &c.selection},
                                                                             {"VibrateSoft", &c.soft},
                                                                             {"VibrateMedium", &c.medium},
                                                                             {"VibrateHard", &c.hard}};
    for (auto& [operation, expected] : calls) {
      device.Clear();
      ASSERT_TRUE(TypeRegistry::Invoke(m, operation)) << operation;
      EXPECT_EQ(device.played(), *expected) << operation;
    }
  }
}

TEST_F(HapticManagerTest, OneInstanceSurvivesAndADuplicateGoes) {
  HapticManager* first = Create();
  HapticManager* second = Create();
  // The reference tests false once its object is destroyed, which has happened by the end of the
  // next frame.
  Ref<GameObject> dup(second->gameObject());
  loop.RunFrame();
  EXPECT_FALSE(dup);
  EXPECT_EQ(HapticManager::instance(), first);
  EXPECT_EQ(first->gameObject()->scene(), World::Get().persistentScene());
}

#include "engine/EngineState.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AppLifecycle.h"

#include <gtest/gtest.h>

using namespace roll;
using Lifecycle = AppLifecycle::Event;

namespace {

/// Counts physics steps and remembers the game time it saw.
class StepCounter : public Component {
public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

/// A clock whose next frame can be made to last a long time: the frame in which the app comes
/// back after minutes in the background.
class JumpClock final : public Clock {
public:
  double next = 0;
  double NextFrame() override {
    double t = next > 0 ? next : 1.0 / 60.0;
    next = 0;
    return t;
  }
};

class AppLifecycleTest : public ::testing::Test {
protected:
  AppLifecycleTest() {
    Clean();
    AudioSystem::SetBackend(&backend);
    counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
  }
  ~AppLifecycleTest() override { Clean(); }
  static void Clean() { roll::ResetEngineState(); }

  RecordingAudioBackend backend;
  JumpClock clock;
  PlayerLoop loop{clock};
  StepCounter* counter = nullptr;
};

}  // namespace

TEST_F(AppLifecycleTest, FocusLossHoldsTheGameAndItResumesWithoutABurst) {
  loop.RunFrames(60);
  const int stepsBefore = counter->steps;
  const double timeBefore = Time::timeAsDouble();

  AppLifecycle::Notify(Lifecycle::FocusLost);
  EXPECT_TRUE(AppLifecycle::paused());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(backend.paused()) << "every sound holds";
  loop.RunFrames(600);
  EXPECT_EQ(counter->steps, stepsBefore) << "no physics while held";
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), timeBefore);

  // Then the app sits in the background for five minutes without running a frame.
  AppLifecycle::Notify(Lifecycle::FocusGained);
  EXPECT_FALSE(AppLifecycle::paused());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(backend.paused());
  clock.next = 300;
  loop.RunFrame();
  EXPECT_LE(counter->steps - stepsBefore, 1) << "one short frame, not a catch-up";
  EXPECT_LE(Time::timeAsDouble() - timeBefore, 1.0 / 60.0 + 1e-9);
  EXPECT_LE(Time::unscaledDeltaTime(), 1.0f / 60.0f + 1e-6f);
  loop.RunFrames(50);
  EXPECT_NEAR(counter->steps - stepsBefore, 51 * (1.0 / 60.0) / 0.02, 1.5) << "then steps as before";
}

TEST_F(AppLifecycleTest, EveryReasonToHoldMustEndBeforeTheGameGoesOn) {
  Time::SetTimeScale(0.5f);
  AppLifecycle::Notify(Lifecycle::Minimized);
  AppLifecycle::Notify(Lifecycle::FocusLost);
  AppLifecycle::Notify(Lifecycle::FocusGained);
  EXPECT_TRUE(AppLifecycle::paused()) << "still minimised";
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  AppLifecycle::Notify(Lifecycle::Restored);
  EXPECT_FALSE(AppLifecycle::paused());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "the game's own time scale comes back";

  AppLifecycle::Notify(Lifecycle::EnteredBackground);
  AppLifecycle::Notify(Lifecycle::FocusLost);
  EXPECT_TRUE(AppLifecycle::paused());
  AppLifecycle::Notify(Lifecycle::EnteredForeground);
  EXPECT_FALSE(AppLifecycle::paused()) << "a phone coming back has the focus again";

  // A time scale the game sets while held (its own pause) is kept on resume.
  AppLifecycle::Notify(Lifecycle::FocusLost);
  Time::SetTimeScale(2);
  AppLifecycle::Notify(Lifecycle::FocusGained);
  EXPECT_FLOAT_EQ(Time::timeScale(), 2);
}

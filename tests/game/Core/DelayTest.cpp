#include "game/Core/Delay.h"
#include "game/Core/GameState.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {
class Owner : public Component {};

class DelayTest : public ::testing::Test {
protected:
  DelayTest() {
    ResetGameState();
    owner = GameObject::Create("Owner")->AddComponent<Owner>();
  }
  ~DelayTest() override { ResetGameState(); }
  FixedStepClock clock;
  PlayerLoop loop{clock};
  Owner* owner = nullptr;
  int calls = 0;
  std::int64_t calledAt = -1;
  std::function<void()> Count() {
    return [this] {
      ++calls;
      calledAt = Time::frameCount();
    };
  }
};
}  // namespace

TEST_F(DelayTest, CallsOnceAfterTheDelay) {
  Utility::Delay::InvokeDelay(owner, Count(), 2.0f);
  loop.RunFrames(200);
  EXPECT_EQ(calls, 1);
  // 2 s at 1/60 s a frame is 120 frames; the other 80 show that no second call follows.
  EXPECT_EQ(calledAt, 120);
}

TEST_F(DelayTest, ZeroDelayCallsAtTheNextFrameNeverInside) {
  Utility::Delay::InvokeDelay(owner, Count(), 0.0f);
  EXPECT_EQ(calls, 0);
  loop.RunFrame();
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayTest, DeactivatingTheOwnerCancelsTheCall) {
  Utility::Delay::InvokeDelay(owner, Count(), 2.0f);
  loop.RunFrames(60);
  // Off and on again with no frame between: the cancel happens at once, and reactivating does not
  // bring the call back.
  owner->gameObject()->SetActive(false);
  owner->gameObject()->SetActive(true);
  loop.RunFrames(200);
  EXPECT_EQ(calls, 0);
}

TEST_F(DelayTest, TimeScaleZeroHoldsTheCall) {
  Time::SetTimeScale(0);
  Utility::Delay::InvokeDelay(owner, Count(), 0.0f);
  loop.RunFrames(30);
  EXPECT_EQ(calls, 0);
  Time::SetTimeScale(1);
  loop.RunFrame();
  EXPECT_EQ(calls, 1);
}

#include "game/Core/GameState.h"
#include "game/Obstacles/WNDRotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

class WNDRotatorTest : public ::testing::Test {
protected:
  WNDRotatorTest() { ResetGameState(); }
  ~WNDRotatorTest() override { ResetGameState(); }

  WNDRotator* MakeRotator(Quaternion start, Vector3 speed) {
    auto* go = GameObject::Create("Windmill");
    go->transform()->SetRotation(start);
    auto* rotator = go->AddComponent<WNDRotator>();
    rotator->rotationSpeed = speed;
    return rotator;
  }
};

}  // namespace

TEST_F(WNDRotatorTest, TurnRateFollowsThePhysicsStepsNotTheFrames) {
  for (double frameTime : {1.0 / 60.0, 1.0 / 25.0}) {
    SCOPED_TRACE(frameTime);
    ResetGameState();
    WNDRotator* rotator = MakeRotator(Quaternion::identity(), {0, 2, 0});
    FixedStepClock clock(frameTime);
    PlayerLoop loop(clock);
    // 0.4 s of game time: 20 physics steps of 0.02 s, whatever the frame rate.
    loop.RunUntil([] { return Time::fixedTime() >= 0.4f - 1e-4f; }, 1000);
    EXPECT_LT(Quaternion::Angle(rotator->transform()->rotation(), Quaternion::Euler(0, 40, 0)), 0.01f);
  }
}

TEST_F(WNDRotatorTest, TurnsAboutItsOwnAxes) {
  const Quaternion tilted = Quaternion::Euler(90, 0, 0);
  WNDRotator* rotator = MakeRotator(tilted, {0, 3, 0});
  FixedStepClock clock(0.02);
  PlayerLoop loop(clock);
  loop.RunFrames(30);
  // 30 steps of 3° about the object's own (tilted) y axis.
  EXPECT_LT(Quaternion::Angle(rotator->transform()->rotation(), tilted * Quaternion::Euler(0, 90, 0)), 0.01f);
  // The reverse product would be a turn about the world's y axis; the result has to differ from
  // it.
  EXPECT_GT(Quaternion::Angle(rotator->transform()->rotation(), Quaternion::Euler(0, 90, 0) * tilted), 1.0f);
}

#include "game/Core/GameState.h"
#include "game/Race/Checkpoint.h"
#include "game/Race/ProgressWatch.h"
#include "game/Race/RaceManager.h"
#include "game/Race/Respawn.h"
#include "game/Race/StuckRescue.h"
#include "game/Racers/GameMechanic.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace roll;

namespace {

/// A racer that never steers.
class IdleRacer : public GameMechanic {
protected:
  void HandleInputs() override {}
  void Move() override {}
};

/// A crafted course: the final line 100 units down +z, a checkpoint whose spawn point lies at
/// z = -5, and a wall across the track at z = 3 that a racer rolling down the track runs into.
class StuckRescueTest : public ::testing::Test {
protected:
  StuckRescueTest() { ResetGameState(); }
  ~StuckRescueTest() override { ResetGameState(); }

  struct Course {
    Respawn* respawn;
    StuckRescue* rescue;
    Rigidbody* body;
  };

  static Course Build() {
    auto* line = GameObject::Create("Final Line");
    line->transform()->SetPosition({0, 0, 100});
    GameObject::Create("Race Manager")->AddComponent<RaceManager>()->finalLine = line->transform();

    auto* spawn = GameObject::Create("Spawn");
    spawn->transform()->SetPosition({0, 0, -5});
    auto* checkpoint = GameObject::Create("Checkpoint")->AddComponent<Checkpoint>();
    checkpoint->spawnLocation = spawn->transform();

    auto* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 0, 3.5f});
    wall->AddComponent<BoxCollider>()->SetSize({12, 4, 1});

    auto* go = GameObject::Create("Racer");
    go->SetActive(false);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetSleepingEnabled(false);
    go->AddComponent<SphereCollider>();
    auto* racer = go->AddComponent<IdleRacer>();
    racer->myBody = body;
    racer->visual = GameObject::Create("Visual", go->transform());
    racer->gyroscope = GameObject::Create("Gyroscope", go->transform())->transform();
    auto* respawn = go->AddComponent<Respawn>();
    auto* rescue = go->AddComponent<StuckRescue>();
    rescue->rescueAfter = 6;
    rescue->progressStep = 1.5f;
    go->SetActive(true);
    respawn->SetCurrentCheckpoint(checkpoint);
    body->SetVelocity({0, 0, 4});
    return {respawn, rescue, body};
  }
};

}  // namespace

TEST_F(StuckRescueTest, ARacerAgainstAWallIsPutBackAtTheSameGameTimeAtAnyFrameRate) {
  std::vector<double> rescuedAt;
  for (int fps : {30, 60, 240}) {
    SCOPED_TRACE(fps);
    ResetGameState();
    FixedStepClock clock(1.0 / fps);
    PlayerLoop loop(clock);
    const Course course = Build();
    // At the last rate the racer lands beside the spawn point, on another line.
    if (fps == 240) course.rescue->spread = 2;
    // It reaches the wall within a second and makes no progress after that.
    loop.RunFrames(fps * 6);
    EXPECT_EQ(course.rescue->RescueCount(), 0);
    EXPECT_LT(course.body->transform()->position().z, 3.0f);
    while (course.rescue->RescueCount() == 0 && Time::time() < 10) loop.RunFrame();
    ASSERT_EQ(course.rescue->RescueCount(), 1);
    rescuedAt.push_back(Time::fixedTime());
    // Back on the checkpoint's spawn point at rest, counted as a respawn.
    EXPECT_NEAR(course.body->transform()->position().z, -5, 0.05f);
    EXPECT_LE(std::abs(course.body->transform()->position().x), fps == 240 ? 2.0f : 0.01f);
    EXPECT_EQ(course.respawn->RespawnCount(), 1);
    // From there, standing still is a new stretch: the next rescue is 6 s later, not at once.
    loop.RunFrames(fps * 5);
    EXPECT_EQ(course.rescue->RescueCount(), 1);
  }
  for (double at : rescuedAt) EXPECT_NEAR(at, rescuedAt[0], 1e-6);
}

TEST(ProgressWatch, CountsTheLongestStretchWithoutComingNearerByAStep) {
  struct Sample {
    double time;
    float distance;
  };
  struct Case {
    const char* name;
    std::vector<Sample> samples;
    double longest;
    double from;
  };
  const Case cases[] = {
      {"steady progress stalls no longer than between two looks", {{0, 100}, {1, 98}, {2, 96}, {3, 94}}, 1, 0},
      {"inching by less than the step is no progress", {{0, 100}, {1, 99.5f}, {2, 99.2f}, {9, 99.1f}}, 9, 0},
      {"falling back and coming again to the old best is no progress",
       {{0, 100}, {2, 90}, {5, 120}, {12, 90.5f}},
       10,
       2},
      {"the longest of two stretches", {{0, 100}, {4, 100}, {5, 90}, {7, 90}, {8, 80}}, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressWatch watch(1);
    watch.Restart(0);
    for (const Sample& s : c.samples) watch.Observe(s.distance, s.time, {0, 0, s.distance});
    EXPECT_DOUBLE_EQ(watch.Longest(), c.longest);
    EXPECT_DOUBLE_EQ(watch.LongestFrom(), c.from);
  }
  // A restart (the racer put back) starts the count again from where it stands.
  ProgressWatch watch(1);
  watch.Restart(0);
  watch.Observe(50, 0, {});
  watch.Observe(50, 6, {});
  watch.Restart(6);
  watch.Observe(70, 6.5, {});
  EXPECT_DOUBLE_EQ(watch.Stalled(7), 0.5);
}

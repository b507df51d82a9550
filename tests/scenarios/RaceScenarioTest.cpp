// The sandbox course raced headless from its scene file, as `rollrace --headless --scene-file`
// runs it: eight bots against an idle player, two minutes of game time per seed.
#include "game/Core/GameState.h"
#include "game/Racers/GameMechanic.h"
#include "game/Sandbox/SandboxRace.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace roll;

namespace {

constexpr int kBots = 8;
constexpr int kFramesPerSecond = 60;
constexpr int kRaceSeconds = 120;

struct RaceRun {
  std::vector<SandboxRace::Finish> finishes;
  /// Every racer's final position, player first, then the bots in spawn order.
  std::vector<Vector3> positions;
  Vector3 playerStart;
  std::vector<log::Record> log;
};

void Clean() { ResetGameState(); }

/// Loads the course with a seed and runs it until every bot has finished or two minutes of
/// game time (from loading) have gone by.
RaceRun RunCourse(std::uint32_t seed) {
  Clean();
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Physics::LoadCollisionMatrix();
  Random::InitState(seed);
  log::Capture capture;
  ContentLoader::Get().LoadSceneFile("scenes/sandbox/course.json");
  FixedStepClock clock;
  PlayerLoop loop(clock);

  RaceRun run;
  auto* race = FindObjectOfType<SandboxRace>();
  EXPECT_NE(race, nullptr);
  if (!race) return run;
  EXPECT_EQ(race->Racers().size(), static_cast<std::size_t>(kBots + 1));
  loop.RunFrame();
  run.playerStart = race->player->transform()->position();

  auto botsFinished = [&] {
    int n = 0;
    for (const auto& f : race->Finishes()) n += f.isPlayer ? 0 : 1;
    return n;
  };
  for (int frame = 1; frame < kRaceSeconds * kFramesPerSecond && botsFinished() < kBots; ++frame) loop.RunFrame();

  run.finishes = race->Finishes();
  for (const auto& racer : race->Racers()) run.positions.push_back(racer->transform()->position());
  run.log = capture.records();
  Clean();
  ContentLoader::Shutdown();
  return run;
}

class CourseRace : public ::testing::TestWithParam<std::uint32_t> {};

}  // namespace

TEST_P(CourseRace, SevenOfEightBotsFinishWithinTwoMinutes) {
  const RaceRun run = RunCourse(GetParam());
  int bots = 0;
  for (std::size_t i = 0; i < run.finishes.size(); ++i) {
    const auto& f = run.finishes[i];
    SCOPED_TRACE(f.name);
    EXPECT_FALSE(f.isPlayer) << "the player had no input and yet finished";
    bots += f.isPlayer ? 0 : 1;
    EXPECT_EQ(f.place, static_cast<int>(i) + 1);
    EXPECT_GT(f.time, 0.0f);
    EXPECT_LT(f.time, static_cast<float>(kRaceSeconds));
    if (i > 0) {
      EXPECT_GE(f.time, run.finishes[i - 1].time);
    }
    const std::string line = f.name + " finished in place " + std::to_string(f.place);
    bool logged = false;
    for (const auto& r : run.log) logged = logged || (r.channel == "race" && r.text.find(line) != std::string::npos);
    EXPECT_TRUE(logged) << "no log line \"" << line << "...\"";
  }
  EXPECT_GE(bots, kBots - 1);
  // Without input the player's racer stays on its spawn point (it only drops onto it).
  ASSERT_FALSE(run.positions.empty());
  const Vector3 moved = run.positions.front() - run.playerStart;
  EXPECT_LT(Vector3(moved.x, 0, moved.z).magnitude(), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CourseRace, ::testing::Range<std::uint32_t>(1, 11));

TEST(CourseDeterminism, SameSeedSameRaceByteForByte) {
  const RaceRun a = RunCourse(4);
  const RaceRun b = RunCourse(4);
  ASSERT_EQ(a.finishes.size(), b.finishes.size());
  ASSERT_FALSE(a.finishes.empty());
  for (std::size_t i = 0; i < a.finishes.size(); ++i) {
    EXPECT_EQ(a.finishes[i].name, b.finishes[i].name);
    EXPECT_EQ(std::memcmp(&a.finishes[i].time, &b.finishes[i].time, sizeof(float)), 0)
        << a.finishes[i].time << " against " << b.finishes[i].time;
  }
  ASSERT_EQ(a.positions.size(), b.positions.size());
  EXPECT_EQ(std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(Vector3)), 0);
}

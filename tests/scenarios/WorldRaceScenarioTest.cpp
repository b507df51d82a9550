// The second and third worlds raced headless by bots from the level list, one seeded race
// each: every racer gets over the whole course within the race's time limit.
#include "tools/balance/SandboxWorldRace.h"

#include "engine/content/ContentLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Case {
  int world;
  std::uint32_t seed;
};

class WorldRace : public ::testing::TestWithParam<Case> {
protected:
  WorldRace() { roll::ContentLoader::Init(ROLL_CONTENT_DIR); }
  ~WorldRace() override { roll::ContentLoader::Shutdown(); }
};

}  // namespace

TEST_P(WorldRace, EveryBotFinishesInPlaceOrder) {
  SandboxWorldRace::Options o;
  o.world = GetParam().world;
  o.seed = GetParam().seed;
  o.timeLimit = 180;
  const SandboxWorldRace::Result r = SandboxWorldRace::Run(o);

  ASSERT_EQ(r.racers.size(), 9u);
  std::vector<int> places;
  std::vector<std::pair<int, float>> byPlace;
  for (const auto& racer : r.racers) {
    SCOPED_TRACE(racer.name);
    EXPECT_GE(racer.position, 0) << "did not finish; respawned " << racer.respawns << " times";
    EXPECT_GT(racer.time, 20.0f) << "too quick for a course this long";
    EXPECT_LT(racer.time, o.timeLimit);
    places.push_back(racer.position);
    byPlace.emplace_back(racer.position, racer.time);
  }
  std::sort(places.begin(), places.end());
  for (int i = 0; i < static_cast<int>(places.size()); ++i) EXPECT_EQ(places[static_cast<std::size_t>(i)], i);
  std::sort(byPlace.begin(), byPlace.end());
  for (std::size_t i = 1; i < byPlace.size(); ++i) EXPECT_GE(byPlace[i].second, byPlace[i - 1].second);
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldRace, ::testing::Values(Case{2, 3}, Case{3, 3}),
                         [](const auto& info) { return "World" + std::to_string(info.param.world); });

// The worlds raced headless by bots from the level list, seeded races: every racer gets over
// the whole course within the race's time limit. Besides one race of the second and third
// world, the table holds seeds on which a bot used to be caught by the course: head-on against
// the gates' middle post, weaving on the spot on the back belt, or falling through the same
// fake tile on every return to the tile field.
#include "tools/balance/SandboxWorldRace.h"

#include "engine/content/ContentLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Case {
  int world;
  std::uint32_t seed;
  const char* name;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name << ", seed " << c.seed; }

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

INSTANTIATE_TEST_SUITE_P(Worlds, WorldRace,
                         ::testing::Values(Case{2, 3, "World2"}, Case{3, 3, "World3"},
                                           Case{1, 12, "World1TileFieldReturn"}, Case{1, 13, "World1GatePost"},
                                           Case{3, 4, "World3GatePost"}, Case{3, 17, "World3BackBelt"},
                                           Case{4, 3, "World4"}, Case{5, 3, "World5"}, Case{6, 3, "World6"},
                                           Case{7, 4, "World7"}, Case{8, 4, "World8"}),
                         [](const auto& info) { return std::string(info.param.name); });

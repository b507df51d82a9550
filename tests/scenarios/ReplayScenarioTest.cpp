// A race recorded while the autopilot drives, played back with the recording steering: the
// same places and times, over worlds and seeds.
#include "game/Core/GameState.h"
#include "game/Race/RaceManager.h"
#include "game/Race/RaceRunner.h"
#include "game/Race/ReplayDeck.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace roll;

namespace {

std::vector<RaceReplay::Racer> Lines(const RaceResult& r) {
  std::vector<RaceReplay::Racer> lines;
  for (const RacerResult& racer : r.racers) lines.push_back({racer.isPlayer, racer.position, racer.time});
  return lines;
}

/// Records one race of `world` (or, with `tape`, plays it back) as `rollrace --race` and
/// `--replay` do; with `raceBefore`, another race is run first in the same game, as a player's
/// second race of a session is.
RaceResult Race(std::uint32_t seed, int world, const std::string& autopilot, RaceReplay* recorded,
                const RaceReplay* tape, bool raceBefore = false) {
  ResetGameState();
  auto store = KeyValueStore::OpenInMemory();
  Prefs::Use(store.get());
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Physics::LoadCollisionMatrix();
  JsonSceneSource scenes(ROLL_CONTENT_DIR);
  SceneManager::SetSource(&scenes);
  ScriptedInputSource script;
  Input::SetSource(&script);
  FixedStepClock clock;
  PlayerLoop loop(clock);
  if (raceBefore) {
    RaceRunner::Settings first;
    first.seed = seed + 1;
    first.world = world % 3 + 1;
    Random::InitState(first.seed);
    RaceRunner::Run(first, loop);
  }
  RaceRunner::Settings settings;
  settings.autopilotTemplate = autopilot;
  if (tape) {
    Prefs::SetInt("CurrentLevel", tape->level);
    settings.seed = tape->seed;
    settings.timeLimit = tape->timeLimit;
    settings.beforeFrame = [&] { return ReplayDeck::Frame() < tape->frames; };
    ReplayDeck::StartPlaying(*tape);
  } else {
    settings.seed = seed;
    settings.world = world;
    RaceReplay header;
    header.seed = seed;
    header.autopilot = autopilot;
    ReplayDeck::StartRecording(header);
  }
  Random::InitState(settings.seed);
  RaceResult result = RaceRunner::Run(settings, loop);
  if (recorded) {
    *recorded = ReplayDeck::Tape();
    recorded->frames = ReplayDeck::Frame();
    recorded->result = Lines(result);
  }
  ReplayDeck::Stop();
  ResetGameState();
  SceneManager::SetSource(nullptr);
  Input::SetSource(nullptr);
  ContentLoader::Shutdown();
  Prefs::Use(nullptr);
  return result;
}

struct Case {
  int world;
  std::uint32_t seed;
  const char* autopilot;
  bool raceBefore = false;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << "world " << c.world << ", seed " << c.seed << ", " << c.autopilot << (c.raceBefore ? ", second race" : "");
}

class RecordAndReplay : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(RecordAndReplay, TheReplayComesToTheSamePlacesAndTimes) {
  const Case c = GetParam();
  RaceReplay tape;
  const RaceResult recorded = Race(c.seed, c.world, c.autopilot, &tape, nullptr, c.raceBefore);
  EXPECT_EQ(tape.world, c.world);
  EXPECT_FALSE(tape.pushes.empty());
  // Through the file's bytes, as a replay file is read.
  const std::optional<RaceReplay> read = RaceReplay::Decode(tape.Encode());
  ASSERT_TRUE(read);
  const RaceResult replayed = Race(0, 0, c.autopilot, nullptr, &*read);
  EXPECT_EQ(Lines(replayed), Lines(recorded)) << replayed.ToJson(false) << recorded.ToJson(false);
  EXPECT_EQ(replayed.frames, recorded.frames);

  // The recording, not the rig, steers the replay: without its pushes the race goes otherwise.
  RaceReplay still = *read;
  still.pushes.clear();
  EXPECT_NE(Lines(Race(0, 0, c.autopilot, nullptr, &still)), Lines(recorded));
}

INSTANTIATE_TEST_SUITE_P(WorldsAndSeeds, RecordAndReplay,
                         ::testing::Values(Case{1, 3, "templates/race/autopilot.json"},
                                           Case{2, 8, "templates/race/autopilot.json"},
                                           Case{3, 21, "templates/race/human_autopilot.json"},
                                           Case{2, 5, "templates/race/autopilot.json", true}),
                         [](const auto& info) {
                           return "World" + std::to_string(info.param.world) +
                                  (info.param.raceBefore ? "AfterAnother" : "");
                         });

TEST(RaceReplayFile, ADamagedFileIsRefusedWithItsReason) {
  RaceReplay t;
  t.buildId = "test";
  t.seed = 5;
  t.world = 1;
  t.pushes = {{70, {1, 0, 0}}, {95, {0, 0, 1}}};
  t.frames = 900;
  t.result = {{true, 1, 30.5f}, {false, 2, std::nullopt}};
  const std::string bytes = t.Encode();
  const std::optional<RaceReplay> back = RaceReplay::Decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pushes.size(), 2u);
  EXPECT_EQ(back->pushes[1].frame, 95);
  EXPECT_EQ(back->result, t.result);
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a Rollrace replay"},
      {"cut short", bytes.substr(0, bytes.size() - 9), "checksum"},
      {"a byte changed", bytes.substr(0, 20) + static_cast<char>(bytes[20] ^ 1) + bytes.substr(21), "checksum"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(RaceReplay::Decode(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// A race played by hand is recorded when its scene is left, with the standings of its last
// frame; one left before the player's finish is not recorded.
TEST(RecordAndReplay, ARaceLeftAfterThePlayersFinishIsRecordedWithItsLastFrame) {
  for (const bool finish : {true, false}) {
    SCOPED_TRACE(finish ? "left after the finish" : "left before it");
    ResetGameState();
    auto store = KeyValueStore::OpenInMemory();
    Prefs::Use(store.get());
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    JsonSceneSource scenes(ROLL_CONTENT_DIR);
    SceneManager::SetSource(&scenes);
    ScriptedInputSource script;
    Input::SetSource(&script);
    FixedStepClock clock;
    PlayerLoop loop(clock);
    std::optional<RaceReplay> done;
    RaceReplay header;
    header.seed = 9;
    header.timeLimit = 3600;
    header.autopilot = "templates/race/autopilot.json";
    ReplayDeck::StartRecording(header, [&](const RaceReplay& t) { done = t; });
    RaceRunner::Settings settings;
    settings.seed = 9;
    settings.world = 1;
    // Left 200 frames after the player's finish (bots still racing), or well before it.
    int after = -1;
    settings.beforeFrame = [&] {
      const RaceManager* race = RaceManager::instance();
      if (!finish) return ReplayDeck::Frame() < 900;
      if (after < 0 && race && race->IsPlayerFinishRace()) after = 0;
      return after < 0 || ++after < 200;
    };
    Random::InitState(9);
    RaceRunner::Run(settings, loop);
    const std::int64_t frames = ReplayDeck::Frame();
    World::Get().Reset();  // the scene is left
    ReplayDeck::Stop();
    if (!finish) {
      EXPECT_FALSE(done);
      continue;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(done->frames, frames);
    ASSERT_FALSE(done->result.empty());
    const RaceResult replayed = Race(0, 0, header.autopilot, nullptr, &*done);
    EXPECT_EQ(Lines(replayed), done->result);
  }
  ResetGameState();
  SceneManager::SetSource(nullptr);
  Input::SetSource(nullptr);
  ContentLoader::Shutdown();
  Prefs::Use(nullptr);
}

// The race scene of the build table raced headless with the player on the autopilot, as
// `rollrace --headless --race` runs it.
#include "game/Core/GameState.h"
#include "game/Progress/LevelsSO.h"
#include "game/Progress/PlayerSkinDatabase.h"
#include "game/Progress/ResourceManager.h"
#include "game/Race/PlayerFinder.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceManager.h"
#include "game/Race/RaceRunner.h"
#include "game/Racers/BotMechanic.h"
#include "game/Racers/GameMechanic.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace roll;

namespace {

void Clean() { ResetGameState(); }

/// One race on `store`, or on a fresh in-memory store.
RaceResult Race(std::uint32_t seed, std::optional<int> world, KeyValueStore* store = nullptr) {
  Clean();
  // `fresh` owns the store only when the caller gave none. A store passed in stays the caller's,
  // which lets progress carry over from one call to the next.
  std::unique_ptr<KeyValueStore> fresh;
  if (!store) {
    fresh = KeyValueStore::OpenInMemory();
    store = fresh.get();
  }
  Prefs::Use(store);
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Physics::LoadCollisionMatrix();
  JsonSceneSource scenes(ROLL_CONTENT_DIR);
  SceneManager::SetSource(&scenes);
  ScriptedInputSource script;
  Input::SetSource(&script);
  // The same seed goes in here, ahead of the run, and again through the settings below.
  Random::InitState(seed);
  FixedStepClock clock;
  PlayerLoop loop(clock);
  RaceRunner::Settings settings;
  settings.seed = seed;
  settings.world = world;
  RaceResult result = RaceRunner::Run(settings, loop);
  // Tearing down happens while `scenes`, `script` and `fresh` are still alive, since the engine
  // holds plain pointers to them until they are cleared.
  Clean();
  ContentLoader::Shutdown();
  Prefs::Use(nullptr);
  return result;
}

// Worlds count from 1 while stored levels count from 0, so world 3 goes with level 2.
struct WorldRace {
  int world;
  std::uint32_t seed;
};

// So that a failing case names itself in the test log.
void PrintTo(const WorldRace& c, std::ostream* out) { *out << "world " << c.world << ", seed " << c.seed; }

class EveryBotFinishes : public ::testing::TestWithParam<WorldRace> {};

}  // namespace

// Each case forces its world through the settings and leaves the store empty, so the level
// reported before the race has to follow from the world and not from saved progress.
TEST_P(EveryBotFinishes, SeededRaceOnTheAutopilot) {
  const WorldRace c = GetParam();
  const RaceResult r = Race(c.seed, c.world);
  SCOPED_TRACE(r.ToJson());
  EXPECT_EQ(r.world, c.world);
  EXPECT_EQ(r.level_before, c.world - 1);
  // At least the player and one bot, which also keeps `front()` below valid.
  ASSERT_GE(r.racers.size(), 2u);
  int players = 0;
  for (std::size_t i = 0; i < r.racers.size(); ++i) {
    const RacerResult& racer = r.racers[i];
    players += racer.isPlayer ? 1 : 0;
    EXPECT_EQ(racer.position, static_cast<int>(i) + 1);
    // Only bots must have a time. The player may lack one, and for that reason the order check
    // below compares two neighbours only when both have finished.
    if (!racer.isPlayer) {
      EXPECT_TRUE(racer.time.has_value()) << racer.name << " did not finish";
    }
    if (i > 0 && racer.time && r.racers[i - 1].time) {
      EXPECT_GE(*racer.time, *r.racers[i - 1].time);
    }
  }
  EXPECT_EQ(players, 1);
  // Results are sorted by place, so the player won exactly when the first entry is the player's.
  // In world 2 a win takes the level from 1 to 2, and a loss leaves it at 1.
  const bool won = r.racers.front().isPlayer;
  EXPECT_EQ(r.level_after, r.level_before + (won ? 1 : 0)) << "only a win raises the level";
}

// The world alone makes up the case name, and names must be unique within a suite, so a second
// seed for the same world would need the seed in its name.
INSTANTIATE_TEST_SUITE_P(Worlds, EveryBotFinishes,
                         ::testing::Values(WorldRace{1, 14}, WorldRace{2, 3}, WorldRace{3, 5}),
                         [](const auto& info) { return "World" + std::to_string(info.param.world); });

TEST(RaceDeterminism, SameSeedSameResultByteForByte) {
  const std::string a = Race(11, std::nullopt).ToJson(false);
  const std::string b = Race(11, std::nullopt).ToJson(false);
  EXPECT_EQ(a, b);
  // Guards against two equal but empty results passing the comparison.
  EXPECT_NE(a.find("\"racers\""), std::string::npos);
}

TEST(RaceRanking, ALongNameKeepsItsTimeAndWholeCharactersAndShortNamesKeepTheColumns) {
  RaceResult r;
  std::string longName;
  for (int i = 0; i < 60; ++i) longName += "\u00e9";  // 120 bytes of two-byte characters
  r.racers.push_back({longName + "\u20ac", true, 1, 61.25f, 2, 0, 0, 0, {}});
  r.racers.push_back({"Ball", false, 2, std::nullopt, 1, 0, 0, 0, {}});
  r.racers.push_back({"\u00c5sa", false, 3, 9.5f, 0, 0, 0, 0, {}});
  const std::string text = r.RankingText();
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[1].find(longName + "\u20ac    61.25 s  2 respawns  (player)"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "  2  Ball                          -  1 respawn");
  // "Åsa" is three characters in four bytes, padded to the same column as "Ball".
  EXPECT_EQ(lines[3], "  3  \u00c5sa                      9.50 s  0 respawns");
}

TEST(RaceProgress, AWinSendsTheNextRaceToTheNextWorld) {
  auto store = KeyValueStore::OpenInMemory();
  std::optional<RaceResult> won;
  // The autopilot wins a race in two to ten, as the bots are tuned: thirty seeds find a win.
  for (std::uint32_t seed = 1; seed <= 30 && !won; ++seed) {
    store->SetInt("CurrentLevel", 0);
    RaceResult r = Race(seed, std::nullopt, store.get());
    ASSERT_EQ(r.world, 1);
    if (r.racers.front().isPlayer) {
      won = r;
    } else {
      EXPECT_EQ(r.level_after, 0);
      EXPECT_EQ(store->GetInt("CurrentLevel"), 0) << "a lost race leaves the stored level";
    }
  }
  ASSERT_TRUE(won) << "the autopilot won none of thirty races";
  EXPECT_EQ(won->level_after, 1);
  EXPECT_EQ(store->GetInt("CurrentLevel"), 1);
  const RaceResult next = Race(1, std::nullopt, store.get());
  EXPECT_EQ(next.level_before, 1);
  EXPECT_EQ(next.world, 2);
}

// Loads the boot scene directly and checks what it sets up from a store holding only money, then
// changes scene and looks for the same manager object.
TEST(ProgressServices, TheBootSceneBringsTheCurrencyManagerAndTheSkinsForTheWholeRun) {
  Clean();
  auto store = KeyValueStore::OpenInMemory();
  store->SetFloat("Money", 120);
  Prefs::Use(store.get());
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Physics::LoadCollisionMatrix();
  JsonSceneSource scenes(ROLL_CONTENT_DIR);
  SceneManager::SetSource(&scenes);
  ScriptedInputSource script;
  Input::SetSource(&script);
  FixedStepClock clock;
  PlayerLoop loop(clock);
  ASSERT_NE(SceneManager::LoadSceneNow(1), nullptr);
  auto* resources = ResourceSystem::ResourceManager::instance();
  ASSERT_NE(resources, nullptr);
  EXPECT_EQ(resources->money.GetResource(), 120.0f);
  // The fallback of -1 tells a key that was never written from one stored as 0, which matters for
  // the skin index on the next line.
  EXPECT_EQ(store->GetInt("Classic Blue", -1), 1) << "the starter skin is owned from the boot scene on";
  EXPECT_EQ(store->GetInt("Player Skin Index", -1), 0);
  SceneManager::LoadSceneNow(3);
  // A few frames let the scene change settle before the pointer is compared with the earlier one.
  loop.RunFrames(3);
  EXPECT_EQ(ResourceSystem::ResourceManager::instance(), resources) << "it survives the scene change";
  Clean();
  ContentLoader::Shutdown();
  Prefs::Use(nullptr);
}

// Repeats over three seeds, each with a new store and a full reset, so the result does not hang on
// one draw of bot skins.
TEST(RaceDressing, ThePlayerWearsTheEquippedSkinAndNoBotWearsItsLook) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    Clean();
    auto store = KeyValueStore::OpenInMemory();
    store->SetInt("Player Skin Index", 2);
    Prefs::Use(store.get());
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    JsonSceneSource scenes(ROLL_CONTENT_DIR);
    SceneManager::SetSource(&scenes);
    Random::InitState(seed);
    FixedStepClock clock;
    PlayerLoop loop(clock);
    ASSERT_NE(SceneManager::LoadSceneNow(3), nullptr);
    loop.RunFrame();  // the world arrives and the bots are spawned
    auto* skins = ContentLoader::Get().LoadAsset<PlayerSkinDatabase>("assets/player_skins.json");
    const std::string equipped = "Skin " + skins->skins[2].name;
    // A racer's look is the name of the single child under its visual. With no child or several it
    // gives "?", so a missing skin or two stacked ones show up in the checks below.
    auto lookOf = [](const GameMechanic* racer) {
      const Transform* visual = racer->visual->transform();
      return visual->childCount() == 1 ? visual->GetChild(0)->gameObject()->name() : std::string("?");
    };
    RaceManager* manager = RaceManager::instance();
    ASSERT_GT(manager->TotalRacer(), 1);
    EXPECT_EQ(lookOf(manager->Player()), equipped);
    std::set<std::string> botLooks;
    for (const auto& racer : manager->Racers()) {
      if (racer.get() == manager->Player()) continue;
      botLooks.insert(lookOf(racer.get()));
    }
    // A set keeps each look once: five bots in two skins would give a size of 2 and fail the last
    // check.
    EXPECT_EQ(botLooks.count(equipped), 0u);
    EXPECT_EQ(botLooks.count("?"), 0u) << "every bot wears exactly one skin";
    EXPECT_GE(botLooks.size(), 3u) << "bots wear different skins";
    Clean();
    ContentLoader::Shutdown();
    Prefs::Use(nullptr);
  }
}

// Each world's bots race as its entry of the level list says, on top of the bot template.
TEST(RaceDifficulty, EachWorldsBotsTakeTheirLevelsSettings) {
  Clean();
  ContentLoader::Init(ROLL_CONTENT_DIR);
  const std::vector<Level> levels = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json")->levels;
  ContentLoader::Shutdown();
  std::set<float> pushes;
  for (std::size_t w = 0; w < levels.size(); ++w) {
    SCOPED_TRACE("world " + std::to_string(w + 1));
    Clean();
    auto store = KeyValueStore::OpenInMemory();
    store->SetInt("CurrentLevel", static_cast<int>(w));
    Prefs::Use(store.get());
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    JsonSceneSource scenes(ROLL_CONTENT_DIR);
    SceneManager::SetSource(&scenes);
    Random::InitState(5);
    FixedStepClock clock;
    PlayerLoop loop(clock);
    ASSERT_NE(SceneManager::LoadSceneNow(3), nullptr);
    loop.RunFrame();  // the world arrives and the bots are spawned

    auto* botTemplate = ContentLoader::Get().LoadTemplate("templates/racers/bot.json");
    GameObject* plain = Instantiate(*botTemplate, Vector3(0, -500, 0), Quaternion::identity());
    const auto* base = plain->GetComponent<BotMechanic>();
    const BotTuning& tuning = levels[w].bots;
    auto given = [](float level, float otherwise) { return level > 0 ? level : otherwise; };
    const bool interval = tuning.maxInputTime > 0;

    RaceManager* manager = RaceManager::instance();
    ASSERT_GT(manager->TotalRacer(), 1);
    int bots = 0;
    for (const auto& racer : manager->Racers()) {
      if (racer.get() == manager->Player()) continue;
      const auto* bot = dynamic_cast<const BotMechanic*>(racer.get());
      ASSERT_NE(bot, nullptr);
      ++bots;
      EXPECT_FLOAT_EQ(bot->moveSpeed, given(tuning.moveSpeed, base->moveSpeed));
      EXPECT_FLOAT_EQ(bot->maxVelocity, given(tuning.maxVelocity, base->maxVelocity));
      EXPECT_FLOAT_EQ(bot->myBody->drag(), given(tuning.drag, base->myBody->drag()));
      EXPECT_FLOAT_EQ(bot->minInputTime, interval ? tuning.minInputTime : base->minInputTime);
      EXPECT_FLOAT_EQ(bot->maxInputTime, interval ? tuning.maxInputTime : base->maxInputTime);
      pushes.insert(bot->moveSpeed * bot->maxVelocity);
    }
    EXPECT_EQ(bots, manager->TotalRacer() - 1);
    Clean();
    ContentLoader::Shutdown();
    Prefs::Use(nullptr);
  }
  // The worlds do not all race alike.
  EXPECT_GT(pushes.size(), 1u);
}

// The player's ball carries a ring at its foot, flat however the ball rolls, so that it can be
// picked out among bunched racers; no bot carries one.
TEST(RaceDressing, ThePlayersBallCarriesAFlatMarkerAndNoBotDoes) {
  Clean();
  auto store = KeyValueStore::OpenInMemory();
  Prefs::Use(store.get());
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Physics::LoadCollisionMatrix();
  JsonSceneSource scenes(ROLL_CONTENT_DIR);
  SceneManager::SetSource(&scenes);
  Random::InitState(1);
  FixedStepClock clock;
  PlayerLoop loop(clock);
  ASSERT_NE(SceneManager::LoadSceneNow(3), nullptr);
  loop.RunFrame();
  RaceManager* manager = RaceManager::instance();
  ASSERT_NE(manager, nullptr);
  GameMechanic* player = manager->Player();
  ASSERT_NE(player, nullptr);
  for (const auto& racer : manager->Racers()) {
    if (racer.get() == player) continue;
    EXPECT_EQ(racer->transform()->Find("Gyroscope/Player Marker"), nullptr);
  }
  Transform* marker = player->transform()->Find("Gyroscope/Player Marker");
  ASSERT_NE(marker, nullptr);
  // Racing and spun hard about two axes, the ball turns; the ring stays round its foot, flat.
  RaceActions::OnStartRace.Raise();
  player->myBody->SetAngularVelocity({9, 0, 7});
  for (int i = 0; i < 20; ++i) {
    loop.RunFrame();
    const Vector3 over = marker->position() - player->transform()->position();
    EXPECT_NEAR(over.x, 0, 1e-3f);
    EXPECT_NEAR(over.z, 0, 1e-3f);
    EXPECT_LT(over.y, -0.3f);
    EXPECT_GT(Vector3::Dot(marker->up(), Vector3::up()), 0.999f);
  }
  EXPECT_GT(Vector3::Angle(player->transform()->up(), Vector3::up()), 10.0f) << "the ball did not turn";
  Clean();
  ContentLoader::Shutdown();
  Prefs::Use(nullptr);
}

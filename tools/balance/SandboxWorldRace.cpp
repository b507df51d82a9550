#include "tools/balance/SandboxWorldRace.h"

#include "game/Core/GameState.h"
#include "game/Progress/LevelsSO.h"
#include "game/Racers/BotMechanic.h"
#include "game/Racers/GameMechanic.h"
#include "game/Sandbox/SandboxRace.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace roll;

namespace SandboxWorldRace {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// A racer that moves further than this within one frame was put back on a checkpoint: the
/// fastest racer covers about 0.2 m per frame, a carried one no more.
constexpr float kRespawnJump = 2.5f;

void Clean() { ResetGameState(); }

}  // namespace

Result Run(const Options& options) {
  Clean();
  Physics::LoadCollisionMatrix();
  Random::InitState(options.seed);

  ContentLoader& content = ContentLoader::Get();
  auto* levels = content.LoadAsset<LevelsSO>(options.levels);
  if (options.world < 1 || options.world > static_cast<int>(levels->levels.size()))
    throw std::out_of_range("no world " + std::to_string(options.world) + " in " + options.levels + " (it has " +
                            std::to_string(levels->levels.size()) + ")");
  const Level& level = levels->levels[static_cast<std::size_t>(options.world - 1)];
  ObjectTemplate* worldTemplate = level.WorldTemplate();
  ObjectTemplate* botTemplate = content.LoadTemplate("templates/racers/bot.json");

  GameObject* world = Instantiate(*worldTemplate);
  Transform* spawns = world->transform()->Find("Spawn Points");
  Transform* checkpoints = world->transform()->Find("Checkpoints");
  if (!spawns || !checkpoints)
    throw std::out_of_range("world " + std::to_string(options.world) + " has no 'Spawn Points' or 'Checkpoints'");

  // The player's place is held by a bot, so that the start slots can be compared.
  GameObject* player = Instantiate(*botTemplate, Vector3(0, -100, 0), Quaternion::identity());
  player->SetName("Player");

  GameObject* host = GameObject::Create("Race");
  host->SetActive(false);
  auto* race = host->AddComponent<SandboxRace>();
  race->player = player->GetComponent<GameMechanic>();
  race->botTemplate = botTemplate;
  race->spawnLocationsParent = spawns;
  race->checkpointsParent = checkpoints;
  race->playerSpawnCoef = 3;
  race->spawnOffset = 0.8f;
  race->startDelay = 1;
  race->raceTimeout = options.timeLimit;
  host->SetActive(true);
  // Every racer races as the level's bots do, the player's stand-in too, so that the start
  // slots compare alike.
  for (const auto& r : race->Racers())
    if (auto* bot = dynamic_cast<BotMechanic*>(r.get())) level.bots.ApplyTo(*bot);

  Result result;
  result.seed = options.seed;
  result.world = options.world;
  const auto& racers = race->Racers();
  std::vector<Vector3> last;
  for (const auto& r : racers) {
    Racer out;
    out.name = r->gameObject()->name();
    out.isPlayer = r.get() == race->player.get();
    const Vector3 at = r->transform()->position();
    float best = 1e30f;
    for (int i = 0; i < spawns->childCount(); ++i) {
      const Vector3 d = spawns->GetChild(i)->position() - at;
      const float flat = d.x * d.x + d.z * d.z;
      if (flat < best) best = flat, out.slot = i;
    }
    result.racers.push_back(out);
    last.push_back(at);
  }

  // Balancing aids, printed to stderr: ROLL_DEBUG_SPLITS gives each racer's game time at every
  // 10 m of the course, ROLL_DEBUG_JUMPS every respawn and where unfinished racers stand.
  const bool splits = std::getenv("ROLL_DEBUG_SPLITS") != nullptr;
  std::vector<std::vector<float>> splitTimes(racers.size());
  FixedStepClock clock(kFrame);
  PlayerLoop loop(clock);
  const int maxFrames = static_cast<int>(std::ceil((options.timeLimit + race->startDelay + 1) / kFrame));
  while (!race->Over() && result.frames < maxFrames) {
    loop.RunFrame();
    ++result.frames;
    for (std::size_t i = 0; i < racers.size(); ++i) {
      if (!racers[i] || racers[i]->FinishRacePosition() != -1) continue;
      const Vector3 at = racers[i]->transform()->position();
      if (splits) {
        auto& reached = splitTimes[i];
        while (static_cast<float>(reached.size()) * 10 <= at.z && at.y > -1) reached.push_back(Time::time());
      }
      if ((at - last[i]).magnitude() > kRespawnJump) {
        ++result.racers[i].respawns;
        if (std::getenv("ROLL_DEBUG_JUMPS"))
          std::fprintf(stderr, "%s jump at frame %d from (%.1f %.1f %.1f) to (%.1f %.1f %.1f)\n",
                       result.racers[i].name.c_str(), result.frames, last[i].x, last[i].y, last[i].z, at.x, at.y, at.z);
      }
      last[i] = at;
    }
  }
  if (splits)
    for (std::size_t i = 0; i < racers.size(); ++i) {
      std::fprintf(stderr, "splits %s", result.racers[i].name.c_str());
      for (float t : splitTimes[i]) std::fprintf(stderr, " %.1f", t);
      std::fprintf(stderr, "\n");
    }
  result.gameSeconds = Time::timeAsDouble();
  if (std::getenv("ROLL_DEBUG_JUMPS"))
    for (std::size_t i = 0; i < racers.size(); ++i)
      if (racers[i] && racers[i]->FinishRacePosition() == -1) {
        const Vector3 at = racers[i]->transform()->position();
        std::fprintf(stderr, "%s unfinished at (%.1f %.1f %.1f)\n", result.racers[i].name.c_str(), at.x, at.y, at.z);
      }
  for (const auto& f : race->Finishes())
    for (Racer& r : result.racers)
      if (r.name == f.name) {
        r.position = f.place - 1;
        r.time = f.time;
      }
  Clean();
  return result;
}

// The wall time comes from the caller because Run does not measure it. An unfinished racer is
// still written, with position -1 and time 0.
std::string ToJson(const Result& result, double wallSeconds) {
  nlohmann::ordered_json racers = nlohmann::ordered_json::array();
  for (const Racer& r : result.racers) {
    nlohmann::ordered_json j;
    j["name"] = r.name;
    j["isPlayer"] = r.isPlayer;
    j["position"] = r.position;
    j["time"] = r.time;
    j["respawns"] = r.respawns;
    j["slot"] = r.slot;
    racers.push_back(j);
  }
  nlohmann::ordered_json j;
  j["seed"] = result.seed;
  j["world"] = result.world;
  // The 0-based index of the world, the same before and after: world 3 gives 2 in both.
  j["level_before"] = result.world - 1;
  j["level_after"] = result.world - 1;
  j["racers"] = racers;
  j["frames"] = result.frames;
  j["game_seconds"] = result.gameSeconds;
  j["wall_seconds"] = wallSeconds;
  return j.dump(2) + "\n";
}

}  // namespace SandboxWorldRace

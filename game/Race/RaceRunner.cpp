#include "game/Race/RaceRunner.h"

#include "game/Progress/PlayerName.h"
#include "game/Race/LevelManager.h"
#include "game/Race/PlayerFinder.h"
#include "game/Race/ProgressWatch.h"
#include "game/Race/RaceManager.h"
#include "game/Race/ReplayDeck.h"
#include "game/Race/Respawn.h"
#include "game/Race/StuckRescue.h"
#include "game/UI/RankCardController.h"
#include "game/UI/RankingTableUIController.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/Prefs.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <map>

using namespace roll;

namespace {

constexpr int kRaceScene = 3;
/// Game time after loading within which the opening must have started the race.
constexpr float kOpeningLimit = 90;

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Fixed decimals keep the width of the fraction constant: 12.5 with 4 decimals prints as 12.5000.
std::string Number(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

/// Nearer the final line by this much (world units) counts as progress.
constexpr float kProgressStep = 1;

/// A racer's progress, counted again from each way back to its checkpoint (a fall, a rescue).
struct StallWatch {
  ProgressWatch progress{kProgressStep};
  int respawns = 0;
};

std::string ScenePath() {
  SceneSource* source = SceneManager::source();
  return source && kRaceScene < source->sceneCount() ? source->PathOf(kRaceScene) : "scenes/index.json";
}

}  // namespace

std::string RaceResult::ToJson(bool withWallTime) const {
  std::string s = "{\n";
  s += "  \"seed\": " + std::to_string(seed) + ",\n";
  s += "  \"world\": " + std::to_string(world) + ",\n";
  s += "  \"level_before\": " + std::to_string(level_before) + ",\n";
  s += "  \"level_after\": " + std::to_string(level_after) + ",\n";
  s += "  \"player_start_slot\": " + std::to_string(player_start_slot) + ",\n";
  s += "  \"racers\": [";
  for (std::size_t i = 0; i < racers.size(); ++i) {
    const RacerResult& r = racers[i];
    s += i ? ",\n    " : "\n    ";
    s += "{\"name\": " + Quoted(r.name) + ", \"isPlayer\": " + (r.isPlayer ? "true" : "false") +
         ", \"position\": " + std::to_string(r.position) + ", \"time\": " + (r.time ? Number(*r.time, 4) : "null") +
         ", \"respawns\": " + std::to_string(r.respawns) + ", \"rescues\": " + std::to_string(r.rescues) +
         ", \"longest_stall\": " + Number(r.longestStall, 2) + ", \"stall_from\": " + Number(r.stallFrom, 2) +
         ", \"stall_at\": [" + Number(r.stallAt.x, 1) + ", " + Number(r.stallAt.y, 1) + ", " + Number(r.stallAt.z, 1) +
         "]}";
  }
  s += racers.empty() ? "],\n" : "\n  ],\n";
  s += "  \"frames\": " + std::to_string(frames) + ",\n";
  s += "  \"game_seconds\": " + Number(game_seconds, 4) + ",\n";
  s += std::string("  \"timed_out\": ") + (timedOut ? "true" : "false");
  if (withWallTime) s += ",\n  \"wall_seconds\": " + Number(wall_seconds, 3);
  return s + "\n}\n";
}

std::string RaceResult::RankingText() const {
  int finished = 0;
  for (const RacerResult& r : racers) finished += r.time ? 1 : 0;
  std::string s = "World " + std::to_string(world) + ", seed " + std::to_string(seed) + ": " +
                  std::to_string(finished) + " of " + std::to_string(racers.size()) + " finished" +
                  (timedOut ? " (time limit)" : "") + "; level " + std::to_string(level_before) + " -> " +
                  std::to_string(level_after) + "\n";
  for (const RacerResult& r : racers) {
    // Names are padded by characters, not bytes, so a name in any script keeps the columns.
    std::string name = r.name;
    std::size_t characters = 0;
    for (unsigned char c : name) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    if (characters < 20) name.append(20 - characters, ' ');
    char number[16];
    std::snprintf(number, sizeof number, "%3d  ", r.position);
    std::string time = r.time ? Number(*r.time, 2) + " s" : "-";
    if (time.size() < 10) time.insert(0, 10 - time.size(), ' ');
    s += number + name + " " + time + "  " + std::to_string(r.respawns) + " respawn" + (r.respawns == 1 ? "" : "s") +
         (r.isPlayer ? "  (player)" : "") + "\n";
  }
  return s;
}

RaceResult RaceRunner::Run(const Settings& settings, PlayerLoop& loop) {
  const auto wallStart = std::chrono::steady_clock::now();
  RaceResult result;
  result.seed = settings.seed;

  if (!SceneManager::source() || SceneManager::source()->sceneCount() <= kRaceScene)
    throw ContentError("scenes/index.json", "/scenes", "the build list has no race scene (index 3)");
  const std::string scenePath = ScenePath();
  if (!SceneManager::LoadSceneNow(kRaceScene)) throw ContentError(scenePath, "", "the race scene could not be loaded");

  auto* levelManager = FindObjectOfType<LevelManager>();
  auto* manager = RaceManager::instance();
  PlayerFinder* finder = PlayerFinder::instance();
  if (!levelManager || !levelManager->levelSo)
    throw ContentError(scenePath, "/objects", "no LevelManager with a levelSo");
  if (!manager) throw ContentError(scenePath, "/objects", "no RaceManager");
  if (!finder) throw ContentError(scenePath, "/objects", "no player racer with a PlayerFinder");
  LevelsSO* levels = levelManager->levelSo.get();

  if (settings.world) {
    const int count = static_cast<int>(levels->levels.size());
    if (*settings.world < 1 || *settings.world > count)
      throw WorldNotListed("no world " + std::to_string(*settings.world) + ": the level list " + levels->path() +
                           (count == 1 ? " has world 1" : " has worlds 1 to " + std::to_string(count)));
    // The level manager reads the stored level at its first frame.
    Prefs::SetInt("CurrentLevel", *settings.world - 1);
  }

  // The autopilot rides under the player's gyroscope, which stands upright every frame.
  auto* mechanic = finder->GetComponent<GameMechanic>();
  Transform* mount = mechanic && mechanic->gyroscope ? mechanic->gyroscope.get() : finder->transform();
  if (!settings.autopilotTemplate.empty())
    Instantiate(*ContentLoader::Get().LoadTemplate(settings.autopilotTemplate), mount);

  auto step = [&] {
    if (settings.beforeFrame && !settings.beforeFrame()) return false;
    ReplayDeck::BeforeFrame();
    loop.RunFrame();
    ++result.frames;
    return true;
  };

  bool open = step();  // the level manager places the world at the first frame
  result.level_before = levels->LevelCount();
  result.world = levels->WorldLevel() + 1;
  if (settings.worldPlaced) settings.worldPlaced(*levels);
  // Until the race starts, the player's place is the spawn location it was put on.
  if (manager->Player()) result.player_start_slot = manager->PlayerPosition() - 1;
  if (manager->TotalRacer() == 0) {
    const std::string world = levels->CurrentWorldTemplate() ? "world " + std::to_string(result.world) : "the world";
    throw ContentError(levels->path(), "/levels/" + std::to_string(result.world - 1) + "/levelWorldTemplate",
                       world + " brings no RaceTrack with spawn locations, or the race has no racers");
  }

  const float loadTime = Time::time();
  while (open && !manager->RaceStarted()) {
    if (Time::time() - loadTime > kOpeningLimit)
      throw ContentError(scenePath, "", "the opening never started the race");
    open = step();
  }
  std::map<const GameMechanic*, StallWatch> stalls;
  auto watch = [&] {
    const Transform* line = manager->finalLine.get();
    if (!line) return;
    const float now = Time::time() - manager->StartTime();
    for (const auto& racer : manager->Racers()) {
      if (!racer || racer->FinishRacePosition() != -1) continue;
      Vector3 to = line->position() - racer->transform()->position();
      to.y = 0;
      const Respawn* respawn = racer->GetComponent<Respawn>();
      StallWatch& stall = stalls.try_emplace(racer.get()).first->second;
      if (const int count = respawn ? respawn->RespawnCount() : 0; count != stall.respawns) {
        stall.respawns = count;
        stall.progress.Restart(now);
      }
      stall.progress.Observe(to.magnitude(), now, racer->transform()->position());
    }
  };
  while (open) {
    watch();
    if (static_cast<int>(manager->FinishedRacers().size()) >= manager->TotalRacer()) break;
    if (Time::time() - manager->StartTime() >= settings.timeLimit) {
      result.timedOut = true;
      break;
    }
    open = step();
  }

  manager->RankRacers();
  PlayerName::LoadPlayerName();
  const std::string playerName = PlayerName::myPlayerName.empty() ? "Player" : PlayerName::myPlayerName;
  // Finishers are named as the ranking table shows them; racers still on the course, and every
  // racer of a scene without a table, take the next names of the database's cycle in ranking order.
  BotAttributeDatabase* names = manager->botAttributeDatabase.get();
  const RankingTableUIController* table = FindObjectOfType<RankingTableUIController>();
  int place = 0;
  for (const auto& racer : manager->Racers()) {
    RacerResult r;
    r.position = ++place;
    if (!racer) {
      result.racers.push_back(r);
      continue;
    }
    r.isPlayer = racer.get() == manager->Player();
    const int finished = racer->FinishRacePosition();
    const RankCardController* card = table && finished >= 0 && finished < static_cast<int>(table->cards().size())
                                         ? table->cards()[static_cast<std::size_t>(finished)].get()
                                         : nullptr;
    if (card)
      r.name = card->nameText->text();
    else
      r.name = r.isPlayer ? playerName : (names ? names->GetRandomName() : racer->gameObject()->name());
    if (racer->FinishRacePosition() != -1) {
      const auto& records = manager->FinishedRacers();
      const FinishedRacer& record = records[static_cast<std::size_t>(racer->FinishRacePosition())];
      // A player whom the clock took off the course has a place but no finishing time.
      if (!record.Unfinished()) r.time = record.Time();
    }
    if (auto* respawn = racer->GetComponent<Respawn>()) r.respawns = respawn->RespawnCount();
    for (const StuckRescue* rescue : racer->gameObject()->GetComponentsInChildren<StuckRescue>())
      r.rescues += rescue->RescueCount();
    if (auto it = stalls.find(racer.get()); it != stalls.end()) {
      r.longestStall = static_cast<float>(it->second.progress.Longest());
      r.stallFrom = static_cast<float>(it->second.progress.LongestFrom());
      r.stallAt = it->second.progress.LongestAt();
    }
    result.racers.push_back(r);
  }
  levels->Initialize();
  result.level_after = levels->LevelCount();
  result.game_seconds = Time::timeAsDouble();
  result.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return result;
}

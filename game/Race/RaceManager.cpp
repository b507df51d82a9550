#include "game/Race/RaceManager.h"

#include "game/Race/PlayerFinder.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceResult.h"
#include "game/Race/RaceTrack.h"
#include "game/Race/ReplayDeck.h"
#include "game/Race/Respawn.h"
#include "game/Racers/BotMechanic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <limits>

using namespace roll;

void RaceManager::Awake() {
  Utility::Singleton<RaceManager>::Awake();
  if (instance() != this) return;  // a duplicate, on its way out
  // Before anything of the race draws a random number: a recorded race starts from its seed.
  ReplayDeck::RaceLoaded();
  if (PlayerFinder* finder = PlayerFinder::instance()) player = finder->GetComponent<GameMechanic>();
  // Held from the start, also while the world that brings the spawn locations is still to come:
  // its first frame then waits for the race start, when the race camera is the main camera.
  if (player) player->SetEnabled(false);
  if (spawnLocationsParent) LayOutRace();
  if (botAttributeDatabase) botAttributeDatabase->SetRandomName();
}

void RaceManager::UseTrack(const RaceTrack& track) {
  if (laidOut) {
    log::Warn("race", "a second race track was placed; the race keeps the first");
    return;
  }
  spawnLocationsParent = track.spawnLocationsParent;
  checkpointsParent = track.checkpointsParent;
  finalLine = track.finalLine;
  LayOutRace();
}

void RaceManager::LayOutRace() {
  laidOut = true;
  for (int i = 0; i < spawnLocationsParent->childCount(); ++i)
    spawnLocations.emplace_back(spawnLocationsParent->GetChild(i));
  if (checkpointsParent)
    for (int i = 0; i < checkpointsParent->childCount(); ++i)
      if (auto* checkpoint = checkpointsParent->GetChild(i)->gameObject()->GetComponent<Checkpoint>()) {
        checkpoint->SetCheckpointID(i);
        checkpoints.emplace_back(checkpoint);
      }
  SpawnRacers();
}

void RaceManager::SpawnRacers() {
  const int n = static_cast<int>(spawnLocations.size());
  const Vector3 lift = Vector3::up() * spawnOffset;
  const int q = playerSpawnCoef > 0 ? n / playerSpawnCoef : 0;
  const int i = q > 0 ? Random::Range(0, q) : 0;
  if (player && n > 0) {
    player->transform()->SetPosition(spawnLocations[static_cast<std::size_t>(i)]->position() + lift);
    racers.push_back(player);
    player->SetEnabled(false);
    playerPosition = i;
  }
  for (int j = 0; j < n && botTemplate; ++j) {
    if (player && j == i) continue;
    GameObject* go = Instantiate(*botTemplate, spawnLocations[static_cast<std::size_t>(j)]->position() + lift,
                                 Quaternion::identity());
    auto* bot = go ? go->GetComponent<GameMechanic>() : nullptr;
    if (!bot) continue;
    // The level decides how hard its bots race.
    if (auto* driver = dynamic_cast<BotMechanic*>(bot); driver && levelsSO)
      levelsSO->CurrentBotTuning().ApplyTo(*driver);
    racers.emplace_back(bot);
    bot->SetEnabled(false);
  }
  Checkpoint* first = checkpoints.empty() ? nullptr : checkpoints.front().get();
  for (const auto& racer : racers)
    if (auto* respawn = racer->GetComponent<Respawn>()) respawn->SetCurrentCheckpoint(first);
}

void RaceManager::OnEnable() {
  RaceActions::OnStartRace.Subscribe(this, &RaceManager::StartRace);
  RaceActions::OnRacerFinishRace.Subscribe(this, &RaceManager::RacerFinishRace);
}

void RaceManager::OnDisable() {
  ReplayDeck::RaceLeft(*this);
  StopAllRoutines();
  RaceActions::OnStartRace.Unsubscribe(this, &RaceManager::StartRace);
  RaceActions::OnRacerFinishRace.Unsubscribe(this, &RaceManager::RacerFinishRace);
}

void RaceManager::StartRace() {
  for (const auto& racer : racers)
    if (racer) racer->SetEnabled(true);
  raceStarted = true;
  if (levelsSO) ReplayDeck::RaceStarted(*levelsSO);
  StartRoutine(PositionCheckerRoutine());
  startTime = Time::time();
}

Routine RaceManager::PositionCheckerRoutine() {
  int state = 0;
  for (;;) {
    // At the end of each frame, the standings a race left now would have.
    ReplayDeck::FrameEnded(*this);
    if (state == 0 || state == 3) {
      RankRacers();
      state = 1;
    } else if (state == 1) {
      for (std::size_t k = 0; k < racers.size(); ++k)
        if (racers[k] == player) playerPosition = static_cast<int>(k);
      state = 2;
    } else {
      state = 3;
    }
    co_await EndOfFrame();
  }
}

// Lower keys rank higher. An emptied reference gets the largest key and sinks to the end, and
// without a final line the racers still running tie at 0. Squared distance gives the same order as
// distance without a square root.
float RaceManager::RankKey(const GameMechanic* racer) const {
  if (!racer) return std::numeric_limits<float>::max();
  if (racer->FinishRacePosition() != -1) return static_cast<float>(racer->FinishRacePosition());
  return finalLine ? (racer->transform()->position() - finalLine->position()).sqrMagnitude() : 0.0f;
}

void RaceManager::RankRacers() { racers = RankedRacers(); }

std::vector<Ref<GameMechanic>> RaceManager::RankedRacers() const {
  std::vector<std::pair<float, Ref<GameMechanic>>> keyed;
  keyed.reserve(racers.size());
  for (const auto& racer : racers) keyed.emplace_back(RankKey(racer.get()), racer);
  // Descending and stable, then reversed: ascending keys, equal keys in reverse previous order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Ref<GameMechanic>> ranked;
  ranked.reserve(keyed.size());
  for (auto it = keyed.rbegin(); it != keyed.rend(); ++it) ranked.push_back(it->second);
  return ranked;
}

void RaceManager::RacerFinishRace(GameMechanic* racer) {
  // Only this race's racers, and each once: a racer that the line reports again (a second
  // collider on a finish layer, or a second entry) keeps its first record.
  if (!racer || racer->FinishRacePosition() != -1) return;
  if (std::find(racers.begin(), racers.end(), Ref<GameMechanic>(racer)) == racers.end()) return;
  const bool isPlayer = racer == player.get();
  if (isPlayer && !canPlayerFinishRace) return;

  finishedRacers.emplace_back(isPlayer, Time::time() - startTime);
  if (isPlayer) RaceActions::isPlayerUnfinished = false;
  finishedBy.emplace_back(racer);
  const int p = static_cast<int>(finishedRacers.size()) - 1;
  racer->FinishRace(p);
  finishedRacers.back().SetPosition(p);

  if (isPlayer) {
    // Stored at once with the level it gained: the reward survives the game closing before
    // the claim.
    RaceResult::Record(p, p == 0 ? levelsSO.get() : nullptr);
    isPlayerFinishRace = true;
    RaceActions::OnPlayerFinishRace.Raise();
  } else if (isPlayerFinishRace) {
    // The record is copied: a handler may finish another racer and grow the list.
    const FinishedRacer record = finishedRacers.back();
    RaceActions::OnAddRankingTable.Raise(record);
  }
  if (raceCamera && raceCamera->target == Ref<Transform>(racer->transform())) FollowRaceOn();
  if (!isPlayer && !isPlayerFinishRace && lastRacerTime > 0 && lastRacerDeadline < 0 && EveryBotFinished())
    StartRoutine(LastRacerRoutine());
}

bool RaceManager::EveryBotFinished() const {
  for (const auto& racer : racers)
    if (racer && racer != player && racer->FinishRacePosition() == -1) return false;
  return player && racers.size() > 1;
}

float RaceManager::LastRacerTimeLeft() const {
  if (lastRacerDeadline < 0 || isPlayerFinishRace) return -1;
  return Mathf::Max(0.0f, lastRacerDeadline - Time::time());
}

Routine RaceManager::LastRacerRoutine() {
  lastRacerDeadline = Time::time() + lastRacerTime;
  co_await Until([this] { return isPlayerFinishRace || Time::time() >= lastRacerDeadline; });
  if (!isPlayerFinishRace) EndPlayerRaceUnfinished();
}

void RaceManager::EndPlayerRaceUnfinished() {
  // A restart under way takes the race away; nothing is recorded for it.
  if (!player || !canPlayerFinishRace || player->FinishRacePosition() != -1) return;
  finishedRacers.emplace_back(true, Time::time() - startTime);
  finishedRacers.back().SetUnfinished(true);
  finishedBy.emplace_back(player);
  const int p = static_cast<int>(finishedRacers.size()) - 1;
  player->FinishRace(p);
  finishedRacers.back().SetPosition(p);
  RaceResult::Record(p, nullptr, true);
  isPlayerFinishRace = true;
  RaceActions::OnPlayerFinishRace.Raise();
}

// Expects a race camera, which the caller has checked. After ranking, the first racer without a
// finishing place is the best one still running; when there is none, the camera keeps its target.
void RaceManager::FollowRaceOn() {
  RankRacers();
  for (const auto& racer : racers)
    if (racer && racer->FinishRacePosition() == -1) {
      raceCamera->Follow(racer->transform(), racer->GetComponent<Rigidbody>());
      return;
    }
}

// clang-format off
void RaceManager::Reflect(TypeBuilder<RaceManager>& t) {
  t.Field("botTemplate", &RaceManager::botTemplate).Required()
      .Field("spawnLocationsParent", &RaceManager::spawnLocationsParent)
      .Field("spawnOffset", &RaceManager::spawnOffset)
      .Field("playerSpawnCoef", &RaceManager::playerSpawnCoef).Min(1)
      .Field("checkpointsParent", &RaceManager::checkpointsParent)
      .Field("finalLine", &RaceManager::finalLine)
      .Field("levelsSO", &RaceManager::levelsSO).Required()
      .Field("botAttributeDatabase", &RaceManager::botAttributeDatabase).Required()
      .Field("raceCamera", &RaceManager::raceCamera)
      .Field("lastRacerTime", &RaceManager::lastRacerTime).Min(0);
}
// clang-format on

ROLL_COMPONENT(RaceManager, roll::Component)

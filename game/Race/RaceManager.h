#pragma once

#include "game/Core/StaticInstance.h"
#include "game/Progress/BotAttributeDatabase.h"
#include "game/Progress/LevelsSO.h"
#include "game/Race/CameraFollow.h"
#include "game/Race/Checkpoint.h"
#include "game/Race/FinishedRacer.h"
#include "game/Racers/GameMechanic.h"

#include "engine/content/Reflection.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Routine.h"

#include <vector>

class RaceTrack;

/// The coordinator of one race. It places the player on a random early spawn location and a bot
/// on every other one, holds them until the race starts, then keeps them ranked by distance to
/// the final line and records every finish.
///
/// The spawn locations, checkpoints and final line are either set on the manager itself, and
/// then the racers are spawned at its creation, or brought by the world's `RaceTrack`, and then
/// they are spawned when the world is placed.
class RaceManager : public Utility::Singleton<RaceManager> {
public:
  roll::Ref<roll::ObjectTemplate> botTemplate;
  roll::Ref<roll::Transform> spawnLocationsParent;
  /// Height above a spawn location at which a racer is placed, world units.
  float spawnOffset = 2.8f;
  /// The player starts in the first (spawn locations ÷ `playerSpawnCoef`) locations.
  int playerSpawnCoef = 3;
  roll::Ref<roll::Transform> checkpointsParent;
  roll::Ref<roll::Transform> finalLine;
  roll::Ref<LevelsSO> levelsSO;
  roll::Ref<BotAttributeDatabase> botAttributeDatabase;
  /// The race camera; once the racer it follows has finished, it follows the best-placed racer
  /// still on the course. May be left empty.
  roll::Ref<CameraFollow> raceCamera;
  /// Seconds the player has left to finish once every bot has finished; when they run out the
  /// race ends with the player in the last place, unfinished. 0 leaves the race open.
  float lastRacerTime = 0;

  /// The player's 1-based place; before the first ranking, the starting slot + 1.
  int PlayerPosition() const { return playerPosition + 1; }
  int TotalRacer() const { return static_cast<int>(racers.size()); }
  /// One record per finish, in finishing order.
  const std::vector<FinishedRacer>& FinishedRacers() const { return finishedRacers; }
  /// The racer of record `index` of `FinishedRacers`.
  GameMechanic* FinishedMechanic(std::size_t index) const { return finishedBy[index].get(); }
  bool CanPlayerFinishRace() const { return canPlayerFinishRace; }
  /// False makes the player's crossing of the line count for nothing (a restart is under way).
  void SetCanPlayerFinishRace(bool value) { canPlayerFinishRace = value; }

  GameMechanic* Player() const { return player.get(); }
  /// Every racer; after race start in rank order, leader first.
  const std::vector<roll::Ref<GameMechanic>>& Racers() const { return racers; }
  bool RaceStarted() const { return raceStarted; }
  /// Game time at race start.
  float StartTime() const { return startTime; }
  bool IsPlayerFinishRace() const { return isPlayerFinishRace; }
  /// The checkpoints in track order.
  const std::vector<roll::Ref<Checkpoint>>& Checkpoints() const { return checkpoints; }
  /// Seconds of game time the player has left after the last bot's finish; negative while no
  /// such countdown runs.
  float LastRacerTimeLeft() const;

  /// Re-sorts `Racers` by rank: finished racers in finishing order, then the others nearest to
  /// the final line first.
  void RankRacers();
  /// `Racers` in that order, leaving `Racers` as it is.
  std::vector<roll::Ref<GameMechanic>> RankedRacers() const;
  /// Takes the layout a world brought and spawns the racers on it (once per race).
  void UseTrack(const RaceTrack& track);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(roll::TypeBuilder<RaceManager>& t);

private:
  void LayOutRace();
  void SpawnRacers();
  void StartRace();
  void RacerFinishRace(GameMechanic* racer);
  roll::Routine PositionCheckerRoutine();
  /// The ranking key: the finishing position, or the squared distance to the final line.
  float RankKey(const GameMechanic* racer) const;
  void FollowRaceOn();
  bool EveryBotFinished() const;
  roll::Routine LastRacerRoutine();
  /// Ends the player's race where it stands: the last place, marked unfinished.
  void EndPlayerRaceUnfinished();

  roll::Ref<GameMechanic> player;
  std::vector<roll::Ref<GameMechanic>> racers;
  std::vector<FinishedRacer> finishedRacers;
  std::vector<roll::Ref<GameMechanic>> finishedBy;
  std::vector<roll::Ref<roll::Transform>> spawnLocations;
  std::vector<roll::Ref<Checkpoint>> checkpoints;
  int playerPosition = 0;
  float startTime = 0;
  bool isPlayerFinishRace = false;
  bool canPlayerFinishRace = true;
  bool laidOut = false;
  bool raceStarted = false;
  float lastRacerDeadline = -1;
};

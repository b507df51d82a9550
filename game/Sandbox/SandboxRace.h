#pragma once

#include "game/Race/Checkpoint.h"
#include "game/Racers/GameMechanic.h"

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Instantiate.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

/// A race for sandbox scenes, without menus, levels or countdown. At creation it numbers the
/// checkpoints, puts the player's racer on one of the first spawn points and a bot from
/// `botTemplate` on every other one, and holds them all; `startDelay` seconds after its first
/// frame it raises the race start and releases them. Every finish is logged on the "race"
/// channel with the racer's name, place and time, and so is the end of the race.
class SandboxRace : public roll::Component {
public:
  /// One racer's finish, in finishing order.
  struct Finish {
    std::string name;
    /// 1-based place.
    int place = 0;
    /// Seconds of game time from the start to the finish.
    float time = 0;
    bool isPlayer = false;
  };

  /// The player's racer, placed in the scene.
  roll::Ref<GameMechanic> player;
  roll::Ref<roll::ObjectTemplate> botTemplate;
  /// Its children, in order, are the spawn points; the player takes one of the first
  /// (count ÷ `playerSpawnCoef`), bots take the others.
  roll::Ref<roll::Transform> spawnLocationsParent;
  int playerSpawnCoef = 3;
  /// Height above a spawn point at which a racer is dropped, world units.
  float spawnOffset = 1;
  /// Its children, in track order, are the checkpoints.
  roll::Ref<roll::Transform> checkpointsParent;
  /// Seconds of game time from the first frame to the start.
  float startDelay = 1;
  /// Seconds of game time after the start at which the race is called off.
  float raceTimeout = 120;
  /// Body colours given to the bots in turn; empty keeps the template's.
  std::vector<roll::Color> botColors;

  const std::vector<Finish>& Finishes() const { return finishes; }
  /// The player first, then the bots in spawn order.
  const std::vector<roll::Ref<GameMechanic>>& Racers() const { return racers; }
  bool Started() const { return started; }
  /// Every racer has finished, or the race was called off.
  bool Over() const { return over; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  static void Reflect(roll::TypeBuilder<SandboxRace>& t);

private:
  void SpawnRacers();
  void StartRace();
  void RacerFinishRace(GameMechanic* racer);
  roll::Routine RaceRoutine();
  void ReportEnd(const char* how);

  std::vector<roll::Ref<GameMechanic>> racers;
  std::vector<Finish> finishes;
  std::vector<roll::Ref<Checkpoint>> checkpoints;
  int racerCount = 0;
  int botCount = 0;
  float startTime = 0;
  bool started = false;
  bool over = false;
};

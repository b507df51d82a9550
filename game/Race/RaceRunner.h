#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class LevelsSO;
namespace roll {
class PlayerLoop;
}

/// One racer's line of a race result.
struct RacerResult {
  std::string name;
  bool isPlayer = false;
  /// 1-based place: finishers in finishing order, then the others by distance to the line.
  int position = 0;
  /// Seconds of game time from race start to the finish; empty for a racer still on the course.
  std::optional<float> time;
  int respawns = 0;
  /// Of the respawns, those that rescued the racer from a place where it was stuck.
  int rescues = 0;
  /// The longest stretch of game time in which the racer came no nearer the final line (by a
  /// unit at least): its length, when it began (seconds after the start) and where the racer
  /// was then. A racer still on the course at the end is stalled up to the end.
  float longestStall = 0;
  float stallFrom = 0;
  roll::Vector3 stallAt;
};

/// What one whole race came to.
struct RaceResult {
  std::uint32_t seed = 0;
  /// 1-based number of the world raced.
  int world = 0;
  int level_before = 0;
  int level_after = 0;
  /// 0-based spawn location the player started on; -1 when the race has no player.
  int player_start_slot = -1;
  std::vector<RacerResult> racers;
  std::int64_t frames = 0;
  /// Game time from loading the race scene to the end of the run.
  double game_seconds = 0;
  double wall_seconds = 0;
  /// True when the time limit ended the race before every racer had finished.
  bool timedOut = false;

  /// The result as one JSON object with the keys above (`timedOut` as "timed_out"), written
  /// the same way for the same values, byte for byte; `wall_seconds` is left out when
  /// `withWallTime` is false.
  std::string ToJson(bool withWallTime = true) const;
  /// The ranking as a small table for a terminal.
  std::string RankingText() const;
};

/// A world to race that the level list does not hold: the caller asked for something that is not
/// there (the content is fine). The message names the worlds there are.
struct WorldNotListed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Plays the race scene (build index 3) to its end with the player's racer on the autopilot:
/// the autopilot rig is built under the player's gyroscope and steers through the scripted
/// input source, which must be the installed input source. The run ends when every racer has
/// finished, or `timeLimit` seconds of game time after the start.
///
/// A race that cannot run (no race scene, a world that brings no race track) throws a
/// `roll::ContentError` naming the file and the place; a world not in the level list throws
/// `WorldNotListed`.
class RaceRunner {
public:
  struct Settings {
    std::uint32_t seed = 1;
    /// 1-based world to race; empty races the world of the stored level.
    std::optional<int> world;
    /// Seconds of game time after the start.
    float timeLimit = 180;
    /// Content path of the autopilot rig; empty for none (a replay steers the racer).
    std::string autopilotTemplate = "templates/race/autopilot.json";
    /// Called before every frame; returning false stops the run (a closed window).
    std::function<bool()> beforeFrame;
    /// Called once the world is placed (after the first frame); may throw to end the run.
    std::function<void(const LevelsSO&)> worldPlaced;
  };

  /// The scene loader, content loader, store and input source must be set up; the random
  /// generator is seeded by the caller.
  static RaceResult Run(const Settings& settings, roll::PlayerLoop& loop);
};

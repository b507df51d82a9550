#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One headless race over a world of the level list, run by the sandbox race starter: every
/// spawn point gets a bot, and the one standing in the player's place (one of the first spawn
/// points, as the race picks it) is reported as the player. Used to balance the worlds and to
/// check in tests that bots can finish them; the content loader must be initialised.
namespace SandboxWorldRace {

struct Racer {
  std::string name;
  bool isPlayer = false;
  /// 0-based finishing place; -1 when the racer did not finish.
  int position = -1;
  /// Seconds of game time from the start signal to the finish; 0 when not finished.
  float time = 0;
  /// How often the racer was put back on a checkpoint.
  int respawns = 0;
  /// Index of the spawn point the racer started on.
  int slot = -1;
};

struct Result {
  std::uint32_t seed = 0;
  /// 1-based, as the game counts worlds.
  int world = 1;
  /// In spawn order: the player's stand-in first, then the bots.
  std::vector<Racer> racers;
  int frames = 0;
  /// Game time from loading to the end of the run.
  double gameSeconds = 0;
};

struct Options {
  std::uint32_t seed = 1;
  /// 1 = the first world of the level list.
  int world = 1;
  /// Seconds of game time after the start at which the race is called off.
  float timeLimit = 180;
  std::string levels = "assets/levels.json";
};

/// Loads the world into a clean scene, races it at 1/60 s per frame until every racer has
/// finished or the time limit has passed, and leaves the world empty again. Throws
/// `roll::ContentError` for broken content and `std::out_of_range` for a world the list lacks.
Result Run(const Options& options);

/// The result as JSON text, in the shape of the game's race results.
std::string ToJson(const Result& result, double wallSeconds);

}  // namespace SandboxWorldRace

#pragma once

#include "game/Race/GhostRecording.h"

#include <cstdint>
#include <optional>
#include <string>

class LevelsSO;

/// The player's best run of each world, kept in the store: the best time and the recording of
/// that run (the ghost), both written together at a finish that beats the best, never else.
class BestRun {
public:
  /// 0 (or absent) shows the ghost of the best run in a race, 1 hides it; as the other settings.
  static constexpr const char* kGhostSettingsKey = "GhostSettings";

  /// A world as the records know it: `key` names it in the store keys ("world1", the file name
  /// of its template), `contentHash` is the hash of its template file.
  struct World {
    std::string key;
    std::uint64_t contentHash = 0;
  };
  /// The world of the current level.
  static World CurrentWorld(const LevelsSO& levels);
  /// Its key alone (no file is read).
  static std::string WorldKey(const LevelsSO& levels);

  /// "Best Time <world>" (float, seconds) and "Best Run <world>" (string, the ghost).
  static std::string BestTimeKey(const std::string& world);
  static std::string GhostKey(const std::string& world);

  /// The stored best time; empty when there is none, or a stored value that is no time.
  static std::optional<float> BestTime(const std::string& world);
  /// The stored ghost of `world` when it is one and was recorded on this world's content; empty
  /// otherwise (a damaged one, or one of a course changed since, is logged and left out).
  static std::optional<GhostRecording> LoadGhost(const World& world);
  /// Keeps `time` and `ghost` as the world's best when `time` beats the stored best (or there is
  /// none), in one write. True when it became the best and was written.
  static bool Offer(const World& world, float time, const GhostRecording& ghost);

  static bool GhostsOn();

  /// The player's last finished race, for the reward panel: the world, the best time after it
  /// and whether that race set it.
  struct LastRace {
    std::string world;
    std::optional<float> best;
    bool newBest = false;
  };
  static std::optional<LastRace> lastRace;
};

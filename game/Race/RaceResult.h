#pragma once

class LevelsSO;
namespace ResourceSystem {
class Resource;
}

/// The player's result of the last race, from the finish to the claim in the main menu. It is
/// held in `RaceActions` and, from the same moment, in the store, so that a reward not yet
/// claimed when the game closes (or is killed, or dropped in the background) is shown and paid
/// at the next menu.
class RaceResult {
public:
  /// The player's 0-based place in a race whose reward waits for its claim (int). Absent while
  /// none waits, as in every store written before results were kept.
  static constexpr const char* kPendingPlaceKey = "Pending Race Place";
  /// 1 beside `kPendingPlaceKey` when that race ended before the player reached the line
  /// (int); absent otherwise.
  static constexpr const char* kPendingUnfinishedKey = "Pending Race Unfinished";

  /// The player's result at `position` (`unfinished`: out of time, not over the line), with the
  /// level raised first when `levelUp` is set (a win): all of it is stored in one write, so a
  /// store never has the one without the other.
  static void Record(int position, LevelsSO* levelUp, bool unfinished = false);
  /// Brings a result that waits in the store, not in memory (the game closed before the claim),
  /// back into `RaceActions`. A stored place that is not a place is dropped, with a warning.
  static void Restore();
  /// Pays `reward` into `money` (when set) and clears the result, in one write. Returns false,
  /// logged, when that write failed: the store then still holds the result and the old amount.
  static bool Claim(ResourceSystem::Resource* money, float reward);
};

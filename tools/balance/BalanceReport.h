#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The figures of the balancing report, computed from the result files of headless races.
namespace Balance {

/// One racer of one race, as its result file gives it.
struct RacerResult {
  std::string name;
  bool isPlayer = false;
  /// 0-based finishing place; empty when the racer did not finish.
  std::optional<int> position;
  /// Seconds from the start to the finish; meaningful only when finished.
  double time = 0;
  int respawns = 0;
  /// Of the respawns, the rescues from a place where the racer was stuck.
  int rescues = 0;
  /// The spawn point the racer started on, when the result says.
  std::optional<int> slot;
  /// The racer's longest stretch without progress toward the line: seconds, when it began
  /// (seconds after the start) and where the racer was.
  double longestStall = 0;
  double stallFrom = 0;
  std::array<double, 3> stallAt{};
};

/// More game time than this without progress along the track is a racer stuck.
constexpr double kStuckSeconds = 15;

/// One race: what the game wrote, or why nothing usable came back.
struct RaceResult {
  /// 1-based, as the game counts worlds.
  int world = 1;
  std::uint32_t seed = 0;
  /// Exit status of the game; -1 when it did not exit normally.
  int exitCode = 0;
  /// Empty when the result was read; otherwise why the race counts as failed.
  std::string error;
  std::vector<RacerResult> racers;
  int frames = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  /// The time limit called the race before every racer had finished.
  bool timedOut = false;

  bool ok() const { return error.empty(); }
  /// A race someone should watch: a time-out, or a racer stuck longer than `kStuckSeconds`.
  bool Flagged() const;
  /// Time of the last finish; empty when nobody finished.
  std::optional<double> Length() const;
  /// The player's start slot, when the result gives it.
  std::optional<int> PlayerSlot() const;
  const RacerResult* Player() const;
};

/// Reads a result as the game writes it, taking only what it needs and tolerating the rest:
/// unknown fields are ignored; a racer without a place or a time, or with a negative place,
/// has not finished; places counted from 1 are brought to 0-based. Fills `race.error` when
/// the text is not a result.
void ReadResult(const std::string& text, RaceResult& race);

/// The figures of one world.
struct WorldSummary {
  /// 1-based.
  int world = 1;
  int races = 0;
  int failedRaces = 0;
  int racers = 0;
  int finished = 0;
  double finishRate = 0;
  /// Over the races in which somebody finished: the time of the last finish.
  double medianLength = 0;
  double p90Length = 0;
  double medianWinnerTime = 0;
  double respawnsPerRacer = 0;
  /// Racers per race (the most common count), and so 1/N for a fair start.
  int racersPerRace = 0;
  int playerWins = 0;
  /// Races in which the player's racer finished.
  int playerFinishes = 0;
  /// Respawns per bot (the player left out), and the rescues among them.
  double botRespawnsPerRacer = 0;
  double botRescuesPerRacer = 0;
  /// Every racer that went without progress for more than `kStuckSeconds`, in race order.
  struct Stuck {
    std::uint32_t seed = 0;
    std::string name;
    bool isPlayer = false;
    double seconds = 0;
    double from = 0;
    std::array<double, 3> at{};
  };
  std::vector<Stuck> stuck;
  /// Races with at least one stuck racer.
  int racesWithStuckRacer = 0;
  struct Slot {
    int slot = 0;
    int races = 0;
    int wins = 0;
    double winRate = 0;
    /// The 95 % Wilson interval of the win rate.
    double low = 0;
    double high = 0;
  };
  /// By start slot, in slot order; empty when the results do not give the player's slot.
  std::vector<Slot> slots;
  /// Races whose result had no player slot.
  int racesWithoutSlot = 0;
};

/// The 95 % Wilson score interval of a rate of `successes` in `trials` (0 to 1 each end).
std::pair<double, double> WilsonInterval(int successes, int trials);

/// The value below which `q` (0 to 1) of the sorted values lie, interpolated between ranks.
double Quantile(std::vector<double> values, double q);

WorldSummary Summarize(int world, const std::vector<RaceResult>& races);

/// The summary file: one entry per world with the figures and whether each target is met
/// (at least 95 % of racers finish, a median race of 40 to 90 s, no racer stuck, fair start
/// slots). A start slot is fair when its win rate lies within half of the player's overall
/// win rate either way; the judgement is made only once every slot's 95 % interval is
/// narrower than that band, and is `null` (too few races) before.
nlohmann::ordered_json SummaryJson(const std::vector<WorldSummary>& worlds);

/// The header and one row per racer per race (a failed race gets one row with its error).
/// Places count from 1, as in the game's result.
std::string CsvHeader();
std::string CsvRows(const RaceResult& race);
/// A field quoted for CSV when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

}  // namespace Balance

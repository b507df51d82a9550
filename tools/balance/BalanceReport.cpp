#include "tools/balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <tuple>

namespace Balance {

using json = nlohmann::json;

namespace {

// A missing key, a value of another type and a non-finite number all come back empty, so callers
// handle one kind of absence.
std::optional<double> Number(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return std::nullopt;
  const double v = it->get<double>();
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> Int(const json& j, const char* key) {
  auto v = Number(j, key);
  // The range is tested on the double, before the conversion could lose high bits. Fractions round
  // to the nearest whole number, halves away from zero: 2.5 gives 3.
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(std::lround(*v));
}

// The start slot, under any of the names a result may give it.
std::optional<int> SlotOf(const json& j) {
  for (const char* key :
       {"player_start_slot", "slot", "startSlot", "start_slot", "spawn", "spawnIndex", "spawn_index", "spawnSlot"})
    if (auto v = Int(j, key); v && *v >= 0) return v;
  return std::nullopt;
}

std::string Format(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Rounds to the nearest multiple of `step`: 0.94736 with step 1e-4 becomes 0.9474.
double Round(double v, double step) { return std::round(v / step) * step; }

}  // namespace

std::optional<double> RaceResult::Length() const {
  std::optional<double> last;
  for (const RacerResult& r : racers)
    if (r.position) last = std::max(last.value_or(0.0), r.time);
  return last;
}

// Points into `racers`, so the pointer holds only until that vector is changed or destroyed.
const RacerResult* RaceResult::Player() const {
  for (const RacerResult& r : racers)
    if (r.isPlayer) return &r;
  return nullptr;
}

// Empty both without a player and for a player without a slot; Summarize calls Player() first to
// tell the two apart.
std::optional<int> RaceResult::PlayerSlot() const {
  const RacerResult* p = Player();
  return p ? p->slot : std::nullopt;
}

bool RaceResult::Flagged() const {
  if (!ok()) return false;
  if (timedOut) return true;
  for (const RacerResult& r : racers)
    if (r.longestStall > kStuckSeconds) return true;
  return false;
}

void ReadResult(const std::string& text, RaceResult& race) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    race.error = "the result is not a JSON object";
    return;
  }
  auto list = j.find("racers");
  if (list == j.end() || !list->is_array()) {
    race.error = "the result has no list of racers";
    return;
  }
  const std::optional<int> raceSlot = SlotOf(j);
  for (const json& r : *list) {
    if (!r.is_object()) continue;
    RacerResult out;
    if (auto n = r.find("name"); n != r.end() && n->is_string()) out.name = n->get<std::string>();
    if (auto p = r.find("isPlayer"); p != r.end() && p->is_boolean()) out.isPlayer = p->get<bool>();
    if (auto p = Int(r, "position"); p && *p >= 0) out.position = p;
    if (auto t = Number(r, "time"); t && *t >= 0) out.time = *t;
    // A racer with a place but no time has no usable finish.
    if (out.position && !Number(r, "time")) out.position.reset();
    if (auto s = Int(r, "respawns"); s && *s >= 0) out.respawns = *s;
    if (auto s = Int(r, "rescues"); s && *s >= 0) out.rescues = std::min(*s, out.respawns);
    out.slot = SlotOf(r);
    if (auto v = Number(r, "longest_stall"); v && *v >= 0) out.longestStall = *v;
    if (auto v = Number(r, "stall_from"); v && *v >= 0) out.stallFrom = *v;
    if (auto at = r.find("stall_at"); at != r.end() && at->is_array() && at->size() == 3)
      for (std::size_t k = 0; k < 3; ++k)
        if ((*at)[k].is_number() && std::isfinite((*at)[k].get<double>())) out.stallAt[k] = (*at)[k].get<double>();
    if (!out.slot && out.isPlayer) out.slot = raceSlot;
    race.racers.push_back(std::move(out));
  }
  if (race.racers.empty()) {
    race.error = "the result lists no racers";
    return;
  }
  // Places count from 0 or from 1: from 0 when a finisher holds place 0, otherwise from the
  // best place held.
  std::optional<int> best;
  for (const RacerResult& r : race.racers)
    if (r.position) best = std::min(best.value_or(*r.position), *r.position);
  if (best && *best > 0)
    for (RacerResult& r : race.racers)
      if (r.position) *r.position -= *best;
  if (auto f = Int(j, "frames")) race.frames = *f;
  if (auto t = j.find("timed_out"); t != j.end() && t->is_boolean()) race.timedOut = t->get<bool>();
  if (auto g = Number(j, "game_seconds")) race.gameSeconds = *g;
  if (auto w = Number(j, "wall_seconds")) race.wallSeconds = *w;
}

std::pair<double, double> WilsonInterval(int successes, int trials) {
  if (trials <= 0) return {0, 1};
  constexpr double z = 1.959964;
  const double n = trials;
  const double p = static_cast<double>(successes) / n;
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// Takes its own copy because it sorts. `q` must lie within 0 to 1, or the index leaves the vector.
double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // For 40, 50, 60, 80 and q = 0.9 the rank is 2.7, so the result is 60 + 20 * 0.7 = 74.
  const double at = q * static_cast<double>(values.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(at));
  // Keeps the upper neighbour in range when q is 1 or there is a single value.
  const std::size_t hi = std::min(lo + 1, values.size() - 1);
  return values[lo] + (values[hi] - values[lo]) * (at - static_cast<double>(lo));
}

WorldSummary Summarize(int world, const std::vector<RaceResult>& races) {
  WorldSummary s;
  s.world = world;
  std::vector<double> lengths, winners;
  std::map<int, int> sizes;
  std::map<int, WorldSummary::Slot> slots;
  int respawns = 0;
  int bots = 0;
  int botRespawns = 0;
  int botRescues = 0;
  for (const RaceResult& race : races) {
    if (race.world != world) continue;
    ++s.races;
    if (!race.ok()) {
      ++s.failedRaces;
      continue;
    }
    ++sizes[static_cast<int>(race.racers.size())];
    double winner = std::numeric_limits<double>::infinity();
    bool playerWon = false;
    bool stuck = false;
    for (const RacerResult& r : race.racers) {
      ++s.racers;
      respawns += r.respawns;
      if (!r.isPlayer) ++bots, botRespawns += r.respawns, botRescues += r.rescues;
      if (r.longestStall > kStuckSeconds) {
        s.stuck.push_back({race.seed, r.name, r.isPlayer, r.longestStall, r.stallFrom, r.stallAt});
        stuck = true;
      }
      if (!r.position) continue;
      if (r.isPlayer) ++s.playerFinishes;
      ++s.finished;
      winner = std::min(winner, r.time);
      if (r.isPlayer && *r.position == 0) playerWon = true;
    }
    s.racesWithStuckRacer += stuck;
    if (auto length = race.Length()) lengths.push_back(*length);
    if (std::isfinite(winner)) winners.push_back(winner);
    s.playerWins += playerWon;
    if (race.Player()) {
      if (auto slot = race.PlayerSlot()) {
        auto& entry = slots[*slot];
        entry.slot = *slot;
        ++entry.races;
        entry.wins += playerWon;
      } else {
        ++s.racesWithoutSlot;
      }
    }
  }
  s.finishRate = s.racers > 0 ? static_cast<double>(s.finished) / s.racers : 0;
  s.medianLength = Quantile(lengths, 0.5);
  s.p90Length = Quantile(lengths, 0.9);
  s.medianWinnerTime = Quantile(winners, 0.5);
  s.respawnsPerRacer = s.racers > 0 ? static_cast<double>(respawns) / s.racers : 0;
  s.botRespawnsPerRacer = bots > 0 ? static_cast<double>(botRespawns) / bots : 0;
  s.botRescuesPerRacer = bots > 0 ? static_cast<double>(botRescues) / bots : 0;
  int most = 0;
  for (const auto& [size, count] : sizes)
    if (count > most) most = count, s.racersPerRace = size;
  for (auto& [slot, entry] : slots) {
    entry.winRate = entry.races > 0 ? static_cast<double>(entry.wins) / entry.races : 0;
    std::tie(entry.low, entry.high) = WilsonInterval(entry.wins, entry.races);
    s.slots.push_back(entry);
  }
  return s;
}

nlohmann::ordered_json SummaryJson(const std::vector<WorldSummary>& worlds) {
  nlohmann::ordered_json out;
  out["targets"] = {{"finish_rate_at_least", 0.95},
                    {"median_race_length_seconds", {40, 90}},
                    {"no_racer_stuck_longer_than_seconds", kStuckSeconds},
                    {"slot_win_rate_within_of_overall", 0.5}};
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const WorldSummary& s : worlds) {
    nlohmann::ordered_json w;
    w["world"] = s.world;
    w["races"] = s.races;
    w["failed_races"] = s.failedRaces;
    w["racers"] = s.racers;
    w["finished"] = s.finished;
    w["finish_rate"] = Round(s.finishRate, 1e-4);
    w["race_length_seconds"] = {{"median", Round(s.medianLength, 1e-3)},
                                {"p90", Round(s.p90Length, 1e-3)},
                                {"measured_as", "time of the last finish"}};
    w["winner_time_median_seconds"] = Round(s.medianWinnerTime, 1e-3);
    w["respawns_per_racer"] = Round(s.respawnsPerRacer, 1e-3);
    w["bot_respawns_per_racer"] = Round(s.botRespawnsPerRacer, 1e-3);
    w["bot_rescues_per_racer"] = Round(s.botRescuesPerRacer, 1e-3);
    nlohmann::ordered_json stuck = nlohmann::ordered_json::array();
    for (const auto& r : s.stuck)
      stuck.push_back({{"seed", r.seed},
                       {"racer", r.name},
                       {"is_player", r.isPlayer},
                       {"seconds", Round(r.seconds, 1e-2)},
                       {"from", Round(r.from, 1e-2)},
                       {"at", {Round(r.at[0], 0.1), Round(r.at[1], 0.1), Round(r.at[2], 0.1)}}});
    w["stuck_racers"] = stuck;
    w["races_with_a_stuck_racer"] = s.racesWithStuckRacer;
    w["racers_per_race"] = s.racersPerRace;
    const double fair = s.racersPerRace > 0 ? 1.0 / s.racersPerRace : 0;
    const int okRaces = s.races - s.failedRaces;
    nlohmann::ordered_json player;
    const double overall = okRaces > 0 ? static_cast<double>(s.playerWins) / okRaces : 0.0;
    player["finishes"] = s.playerFinishes;
    player["finish_rate"] = okRaces > 0 ? Round(static_cast<double>(s.playerFinishes) / okRaces, 1e-4) : 0.0;
    player["wins"] = s.playerWins;
    player["win_rate"] = Round(overall, 1e-4);
    player["win_rate_ci95"] = {Round(WilsonInterval(s.playerWins, okRaces).first, 1e-4),
                               Round(WilsonInterval(s.playerWins, okRaces).second, 1e-4)};
    player["fair_win_rate"] = Round(fair, 1e-4);
    nlohmann::ordered_json slots = nlohmann::ordered_json::array();
    // The band a fair slot's rate keeps: half of the overall rate either way. The slots can be
    // judged only once each interval is narrower than the band.
    const double band = 0.5 * overall;
    bool judged = !s.slots.empty() && s.racesWithoutSlot == 0 && overall > 0;
    bool slotsFair = judged;
    for (const auto& slot : s.slots) {
      const bool inBand = std::abs(slot.winRate - overall) <= band + 1e-12;
      judged = judged && slot.high - slot.low < 2 * band;
      slotsFair = slotsFair && inBand;
      slots.push_back({{"slot", slot.slot},
                       {"races", slot.races},
                       {"wins", slot.wins},
                       {"win_rate", Round(slot.winRate, 1e-4)},
                       {"win_rate_ci95", {Round(slot.low, 1e-4), Round(slot.high, 1e-4)}},
                       {"within_half_of_overall", inBand}});
    }
    player["by_start_slot"] = slots;
    player["slots_judged"] = judged;
    player["races_without_slot"] = s.racesWithoutSlot;
    w["player"] = player;
    w["targets_met"] = {{"finish_rate", s.racers > 0 && s.finishRate >= 0.95},
                        {"median_race_length", s.medianLength >= 40 && s.medianLength <= 90},
                        {"no_racer_stuck", s.stuck.empty()},
                        {"fair_start_slots", judged ? nlohmann::ordered_json(slotsFair) : nlohmann::ordered_json()}};
    list.push_back(w);
  }
  out["worlds"] = list;
  return out;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    // Inner quotes are doubled: say "hi" becomes "say ""hi""".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvHeader() {
  return "world,seed,exit_code,error,racer,is_player,start_slot,position,finished,time,respawns,longest_stall,frames,"
         "game_seconds,wall_seconds\n";
}

std::string CsvRows(const RaceResult& race) {
  const std::string head = std::to_string(race.world) + "," + std::to_string(race.seed) + "," +
                           std::to_string(race.exitCode) + "," + CsvField(race.error) + ",";
  const std::string tail =
      "," + std::to_string(race.frames) + "," + Format(race.gameSeconds) + "," + Format(race.wallSeconds) + "\n";
  if (!race.ok() || race.racers.empty()) return head + ",,,,,,," + tail;
  std::string out;
  for (const RacerResult& r : race.racers) {
    out += head + CsvField(r.name) + "," + (r.isPlayer ? "1" : "0") + "," + (r.slot ? std::to_string(*r.slot) : "") +
           "," + (r.position ? std::to_string(*r.position + 1) : "") + "," + (r.position ? "1" : "0") + "," +
           (r.position ? Format(r.time) : "") + "," + std::to_string(r.respawns) + "," + Format(r.longestStall) + tail;
  }
  return out;
}

}  // namespace Balance

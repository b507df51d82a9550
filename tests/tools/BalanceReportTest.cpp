#include "tools/balance/BalanceReport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

using namespace Balance;
namespace fs = std::filesystem;

namespace {

// World and seed are set before ReadResult, as the tool itself does, so a test can place a race in
// a world without putting that in the JSON. A failed read shows up in the returned result's error,
// not as an exception or a test failure here.
RaceResult Read(const std::string& text, int world = 0, std::uint32_t seed = 1) {
  RaceResult r;
  r.world = world;
  r.seed = seed;
  ReadResult(text, r);
  return r;
}

// A file that cannot be opened gives an empty string, so a missing report fails the comparison
// that follows instead of stopping here.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the balancing tool with `args`; its output goes to `log`. The exit status, as waitpid gives it.
int RunTool(std::vector<std::string> args, const std::string& log) {
  args.insert(args.begin(), ROLL_BALANCE_TOOL);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = -1;
  if (spawned == 0) waitpid(pid, &status, 0);
  return status;
}

}  // namespace

TEST(BalanceResult, UnfinishedRacersAndOddFieldsAreReadDefensively) {
  struct Case {
    const char* racer;
    bool finished;
    int respawns;
  };
  const Case cases[] = {
      {R"({"name":"A","position":3,"time":50,"respawns":2})", true, 2},
      {R"({"name":"A","position":-1,"time":0})", false, 0},
      {R"({"name":"A","time":50})", false, 0},                     // no place: not finished
      {R"({"name":"A","position":1})", false, 0},                  // a place without a time
      {R"({"name":"A","position":"first","time":50})", false, 0},  // a place of the wrong type
      {R"({"name":"A","position":0,"time":50,"respawns":-4})", true, 0},
      {R"({"name":"A","position":0,"time":50,"respawns":"many"})", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.racer);
    const RaceResult r = Read(std::string(R"({"racers":[)") + c.racer + "]}");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.racers.size(), 1u);
    EXPECT_EQ(r.racers[0].position.has_value(), c.finished);
    EXPECT_EQ(r.racers[0].respawns, c.respawns);
  }
  // As the game writes them: places from 1, everybody ranked, no time for a racer still out.
  const RaceResult game = Read(R"({"player_start_slot": 2, "racers": [
      {"name": "Bot A", "isPlayer": false, "position": 1, "time": 30.5, "respawns": 0},
      {"name": "Player", "isPlayer": true, "position": 2, "time": 31, "respawns": 1},
      {"name": "Bot B", "isPlayer": false, "position": 3, "time": null, "respawns": 4}]})");
  ASSERT_TRUE(game.ok()) << game.error;
  EXPECT_EQ(game.racers[0].position, 0);
  EXPECT_EQ(game.racers[1].position, 1);
  EXPECT_FALSE(game.racers[2].position.has_value());
  EXPECT_EQ(game.PlayerSlot(), 2);
  EXPECT_EQ(game.Length(), 31.0);
  for (const char* bad : {"", "[]", "{\"racers\": 3}", "{\"racers\": []}", "{\"racers\": [1, 2]}", "{{"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Read(bad).ok());
  }
}

TEST(BalanceSummary, FiguresPerWorldWithSlotsAndFailedRaces) {
  std::vector<RaceResult> races;
  // Three racers each; the player starts in slot 0 twice (one win) and in slot 1 once.
  races.push_back(Read(R"({"slot":0,"racers":[{"isPlayer":true,"position":0,"time":40,"respawns":1},
      {"position":1,"time":50},{"position":2,"time":60,"respawns":2}]})",
                       0, 1));
  races.push_back(Read(R"({"racers":[{"isPlayer":true,"position":2,"time":90,"slot":1,"respawns":3},
      {"position":0,"time":70},{"position":1,"time":80}]})",
                       0, 2));
  races.push_back(Read(R"({"racers":[{"isPlayer":true,"position":1,"time":45,"startSlot":0},
      {"name":"Stuck","position":-1,"respawns":6,"longest_stall":31.5,"stall_from":12,"stall_at":[1,0.5,33]},
      {"position":0,"time":44,"longest_stall":15}]})",
                       0, 3));
  RaceResult failed;
  failed.world = 0;
  failed.error = "the game exited with 3";
  races.push_back(failed);
  races.push_back(Read(R"({"racers":[{"isPlayer":true,"position":0,"time":10}]})", 1, 1));  // another world

  const WorldSummary s = Summarize(0, races);
  EXPECT_EQ(s.races, 4);
  EXPECT_EQ(s.failedRaces, 1);
  EXPECT_EQ(s.racers, 9);
  EXPECT_EQ(s.finished, 8);
  EXPECT_NEAR(s.finishRate, 8.0 / 9.0, 1e-9);
  // Race lengths 60, 90 and 45 (the last finish, the unfinished racer left out).
  EXPECT_DOUBLE_EQ(s.medianLength, 60);
  EXPECT_DOUBLE_EQ(s.p90Length, 84);
  EXPECT_DOUBLE_EQ(s.medianWinnerTime, 44);
  EXPECT_NEAR(s.respawnsPerRacer, 12.0 / 9.0, 1e-9);
  EXPECT_EQ(s.racersPerRace, 3);
  EXPECT_EQ(s.playerWins, 1);
  ASSERT_EQ(s.slots.size(), 2u);
  EXPECT_EQ(s.slots[0].slot, 0);
  EXPECT_EQ(s.slots[0].races, 2);
  EXPECT_EQ(s.slots[0].wins, 1);
  EXPECT_EQ(s.slots[1].races, 1);
  EXPECT_EQ(s.slots[1].wins, 0);

  EXPECT_EQ(s.playerFinishes, 3);
  EXPECT_NEAR(s.botRespawnsPerRacer, 8.0 / 6.0, 1e-9);
  // Only a stall of more than 15 s is a racer stuck; where and when it began is kept.
  ASSERT_EQ(s.stuck.size(), 1u);
  EXPECT_EQ(s.stuck[0].seed, 3u);
  EXPECT_EQ(s.stuck[0].name, "Stuck");
  EXPECT_DOUBLE_EQ(s.stuck[0].from, 12);
  EXPECT_DOUBLE_EQ(s.stuck[0].at[2], 33);
  EXPECT_EQ(s.racesWithStuckRacer, 1);

  const auto j = SummaryJson({s});
  const auto& w = j["worlds"][0];
  EXPECT_FALSE(w["targets_met"]["finish_rate"].get<bool>());
  EXPECT_TRUE(w["targets_met"]["median_race_length"].get<bool>());
  EXPECT_FALSE(w["targets_met"]["no_racer_stuck"].get<bool>());
  // The player wins 1 in 3: slot 0 wins half its races (1/3 + 1/6, the edge of the band), slot 1
  // none; but three races say nothing, so the slots are not judged.
  EXPECT_TRUE(w["player"]["by_start_slot"][0]["within_half_of_overall"].get<bool>());
  EXPECT_FALSE(w["player"]["by_start_slot"][1]["within_half_of_overall"].get<bool>());
  EXPECT_FALSE(w["player"]["slots_judged"].get<bool>());
  EXPECT_TRUE(w["targets_met"]["fair_start_slots"].is_null());
}

TEST(BalanceSummary, StartSlotsAreJudgedOnceTheirIntervalsAreNarrowerThanTheBand) {
  struct Case {
    const char* name;
    int races;
    int slot1WinsPerTen;
    nlohmann::json fair;
  };
  // Slot 0 wins 3 races in 10; slot 1 as many, or none.
  const Case cases[] = {{"few races: not judged", 20, 3, nullptr},
                        {"many races, equal slots: fair", 1000, 3, true},
                        {"many races, a slot that never wins: unfair", 1000, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RaceResult> races;
    for (int i = 0; i < c.races; ++i) {
      const int slot = i % 2;
      const bool win = (i / 2) % 10 < (slot == 0 ? 3 : c.slot1WinsPerTen);
      races.push_back(Read(std::string(R"({"player_start_slot":)") + std::to_string(slot) +
                           R"(,"racers":[{"isPlayer":true,"position":)" + (win ? "0" : "1") +
                           R"(,"time":40},{"position":)" + (win ? "1" : "0") + R"(,"time":41}]})"));
    }
    const auto w = SummaryJson({Summarize(0, races)})["worlds"][0];
    EXPECT_EQ(nlohmann::json(w["targets_met"]["fair_start_slots"]), c.fair);
    const auto& ci = w["player"]["by_start_slot"][0]["win_rate_ci95"];
    EXPECT_LT(ci[0].get<double>(), 0.3);
    EXPECT_GT(ci[1].get<double>(), 0.3);
  }
}

TEST(BalanceCsv, FieldsAreQuotedAndFailedRacesKeepARow) {
  EXPECT_EQ(CsvField("Bot 1"), "Bot 1");
  EXPECT_EQ(CsvField("Bot \"Quick\", Jr."), "\"Bot \"\"Quick\"\", Jr.\"");
  EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
  RaceResult failed;
  failed.world = 2;
  failed.seed = 7;
  failed.exitCode = 3;
  failed.error = "the game exited with 3";
  const std::string row = CsvRows(failed);
  EXPECT_EQ(row.rfind("2,7,3,the game exited with 3,", 0), 0u) << row;
  const std::string header = CsvHeader();
  EXPECT_EQ(std::count(row.begin(), row.end(), ','), std::count(header.begin(), header.end(), ','));
  // Places count from 1 here, as in the game's result.
  const std::string won = CsvRows(Read(R"({"racers":[{"name":"W","isPlayer":true,"position":1,"time":30}]})", 2, 7));
  EXPECT_NE(won.find(",W,1,,1,1,30.000,"), std::string::npos) << won;
}

// The whole tool against a stand-in game: its report, its handling of failed races and the
// arguments each race is given.
TEST(BalanceTool, ReportsEveryRaceOfAFakeGame) {
  const fs::path out = fs::temp_directory_path() / ("rollrace-balance-test-" + std::to_string(getpid()));
  fs::remove_all(out);
  const std::string game = std::string(ROLL_TEST_DATA_DIR) + "/fake_rollrace.sh";
  const std::string log =
      (fs::temp_directory_path() / ("rollrace-balance-test-" + std::to_string(getpid()) + ".log")).string();
  const int status =
      RunTool({"--races", "6", "--world", "1", "--jobs", "3", "--out", out.string(), "--game", game}, log);
  const std::string printed = Slurp(log);
  // Two of the six races fail, so the tool reports them and exits 1, with the report written.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << printed;
  EXPECT_NE(printed.find("6/6 races, 2 failed"), std::string::npos) << printed;

  const std::string csv = Slurp(out / "races.csv");
  EXPECT_EQ(csv.rfind(CsvHeader(), 0), 0u);
  EXPECT_NE(csv.find("1,4,3,the game exited with 3,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("1,5,0,the result is not a JSON object,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\"Bot \"\"Quick\"\", Jr.\""), std::string::npos) << csv;
  EXPECT_NE(csv.find("1,3,0,,Bot 1,0,,,0,,9,"), std::string::npos) << csv;

  const auto summary = nlohmann::json::parse(Slurp(out / "summary.json"));
  ASSERT_EQ(summary["worlds"].size(), 1u);
  const auto& w = summary["worlds"][0];
  EXPECT_EQ(w["world"], 1);
  EXPECT_EQ(w["races"], 6);
  EXPECT_EQ(w["failed_races"], 2);
  EXPECT_EQ(w["racers"], 11);
  EXPECT_EQ(w["finished"], 9);
  EXPECT_EQ(w["player"]["wins"], 2);
  EXPECT_FALSE(fs::exists(out / "data")) << "each race's own data folder is cleared";
  // The replay of the race that timed out with a racer stuck is kept; the others are not.
  EXPECT_EQ(Slurp(out / "replays" / "world1-seed3.replay"), "replay of seed 3");
  EXPECT_FALSE(fs::exists(out / "replays" / "world1-seed1.replay"));
  EXPECT_FALSE(fs::exists(out / "recordings"));
  EXPECT_NE(printed.find("replays of the 1 flagged races"), std::string::npos) << printed;
  if (access("/usr/bin/gnuplot", X_OK) == 0) {
    EXPECT_GT(fs::file_size(out / "balance.png"), 1000u);
  }
  fs::remove_all(out);
  fs::remove(log);
}

TEST(BalanceTool, ComparesFrameRatesAndNoFolderNameBecomesAPlotCommand) {
  // A report folder whose name would end gnuplot's quoted string and run a command of its own.
  const fs::path base = fs::temp_directory_path() / ("rollrace-balance-rates-" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  const fs::path touched = base / "touched";
  const fs::path out = base / ("odd'\nsystem \"touch " + touched.string() + "\"\n'");
  const std::string game = std::string(ROLL_TEST_DATA_DIR) + "/fake_rollrace.sh";
  const std::string log = (base / "log").string();
  // Seeds 1 to 3 of the fake game all succeed.
  const int status =
      RunTool({"--races", "3", "--world", "1", "--fps", "30,60", "--out", out.string(), "--game", game}, log);
  const std::string printed = Slurp(log);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;
  const auto rates = nlohmann::json::parse(Slurp(out / "frame_rates.json"));
  EXPECT_EQ(rates["baseline_fps"], 60);
  ASSERT_EQ(rates["rows"].size(), 2u);
  EXPECT_EQ(rates["rows"][0]["fps"], 30);
  EXPECT_EQ(rates["rows"][1]["player_win_rate"]["ratio"], 1.0);
  EXPECT_TRUE(fs::exists(out / "fps-30" / "summary.json"));
  EXPECT_FALSE(fs::exists(touched)) << "a folder name ran a plot command";
  if (access("/usr/bin/gnuplot", X_OK) == 0) {
    EXPECT_GT(fs::file_size(out / "fps-60" / "balance.png"), 1000u);
  }
  for (const char* bad : {"5", "30,", "sixty"}) {
    SCOPED_TRACE(bad);
    const int refused = RunTool({"--races", "1", "--fps", bad, "--out", (base / "x").string(), "--game", game}, log);
    EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 2) << Slurp(log);
  }
  const int empty = RunTool({"--races", "1", "--out", "", "--game", game}, log);
  EXPECT_TRUE(WIFEXITED(empty) && WEXITSTATUS(empty) == 2) << Slurp(log);
  fs::remove_all(base);
}

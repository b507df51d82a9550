// rollrace-balance: races every world headless many times, in parallel game processes, and
// reports how the worlds play: finish rate, race length, respawns and the fairness of the start
// slots, as DIR/races.csv, DIR/summary.json and a chart, DIR/balance.png.
#include "tools/balance/BalanceReport.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. Handing it to posix_spawn gives the child the same
// environment as this process.
extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

/// Races per world at most: the queue of a run is held in memory.
constexpr int kMostRaces = 100000;

struct Job {
  int world = 0;
  std::uint32_t seed = 0;
  fs::path result;
  fs::path log;
  fs::path dataDir;
  /// Where the game records the race; kept in DIR/replays when the race is flagged.
  fs::path recording;
  pid_t pid = -1;
  Clock::time_point started;
};

// The ok flag tells only whether the file could be opened, so an empty file still gives true with
// an empty text. The main loop relies on this to tell a missing result from an unreadable one.
std::string ReadFile(const fs::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Starts the game without a shell: the argument list goes to the program as it stands, and
// its output goes to the job's log file.
bool Spawn(Job& job, const std::vector<std::string>& args, std::string& error, const fs::path& folder = {}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = job.log.string();
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const std::string dir = folder.string();
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  const int rc = posix_spawn(&job.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    error = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
    return false;
  }
  job.started = Clock::now();
  return true;
}

// Returns 0 both on failure and for an empty list. Only a failure sets the error text, and main
// uses that to choose its message.
int CountWorlds(const fs::path& content, std::string& error) {
  bool ok = false;
  const std::string text = ReadFile(content / "assets" / "levels.json", ok);
  if (!ok) {
    error = "cannot read " + (content / "assets" / "levels.json").string();
    return 0;
  }
  // With exceptions turned off, broken JSON gives a discarded value, which is tested first. The
  // check for the key comes before the lookup, because looking up a missing key on a non-const
  // object would insert it.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("levels") || !j["levels"].is_array()) {
    error = "no level list in " + (content / "assets" / "levels.json").string();
    return 0;
  }
  return static_cast<int>(j["levels"].size());
}

bool Chart(const fs::path& out, const std::vector<Balance::WorldSummary>& worlds, std::string& error) {
  // The script names its files relative to the report folder, where gnuplot runs: no path given
  // on the command line ever becomes part of a gnuplot command.
  const fs::path data = out / "balance.dat";
  const fs::path script = out / "balance.gp";
  std::ostringstream d;
  d << "# world median_length p90_length finish_rate_percent\n";
  for (const auto& w : worlds)
    d << "\"World " << w.world << "\" " << w.medianLength << " " << w.p90Length << " " << 100 * w.finishRate << "\n";
  std::ostringstream g;
  g << "set terminal pngcairo size 1100,480 font 'DejaVu Sans,11'\n"
    << "set output 'balance.png'\n"
    << "set multiplot layout 1,2 title 'Rollrace: headless races per world'\n"
    << "set style fill solid 0.8 border -1\nset boxwidth 0.6\nset grid ytics\nset key below horizontal\n"
    << "set title 'Race length (time of the last finish)'\nset ylabel 'seconds of game time'\nset yrange [0:*]\n"
    << "set object 1 rect from graph 0, first 40 to graph 1, first 90 fc rgb '#DDEEDD' fs solid 0.5 noborder behind\n"
    << "plot 'balance.dat'"
    << " using 0:2:xtic(1) with boxes lc rgb '#4C8BD6' title 'median', '' using 0:3 with points pt 7 ps 1.6 "
       "lc rgb '#D6504C' title 'p90'\n"
    << "unset object 1\n"
    << "set title 'Racers that finish'\nset ylabel 'percent'\nset yrange [0:105]\n"
    << "plot 'balance.dat'"
    << " using 0:4:xtic(1) with boxes lc rgb '#4CC38A' title 'finish rate', 95 with lines dt 2 lc rgb '#555555' "
       "title '95 %'\n"
    << "unset multiplot\n";
  if (!WriteFile(data, d.str()) || !WriteFile(script, g.str())) {
    error = "cannot write the chart's files in " + out.string();
    return false;
  }
  Job job;
  job.log = out / "gnuplot.log";
  // gnuplot is looked up on the PATH, as a user would run it.
  std::string gnuplot = "gnuplot";
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
    if (access((std::string(dir) + "/gnuplot").c_str(), X_OK) == 0) {
      gnuplot = std::string(dir) + "/gnuplot";
      break;
    }
  if (!Spawn(job, {gnuplot, "balance.gp"}, error, out)) return false;
  int status = 0;
  while (waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "gnuplot failed; see " + job.log.string();
    return false;
  }
  return true;
}

// Runs this tool once per frame rate, each into DIR/fps-N, then sets the figures of each rate
// beside those of 60 fps (or of the first rate, without 60) in DIR/frame_rates.json.
int Sweep(const std::vector<int>& rates, const std::vector<std::string>& common, const std::string& outDir) {
  std::error_code ec;
  const fs::path out = fs::absolute(outDir, ec);
  if (!ec) fs::create_directories(out, ec);
  if (ec) {
    std::cerr << "rollrace-balance: cannot make the report folder " << outDir << ": " << ec.message() << "\n";
    return 1;
  }
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::cerr << "rollrace-balance: cannot find its own program: " << ec.message() << "\n";
    return 1;
  }
  std::map<int, nlohmann::json> byRate;
  int code = 0;
  for (int fps : rates) {
    Job job;
    job.log = out / ("fps-" + std::to_string(fps) + ".log");
    std::vector<std::string> args = {self.string()};
    args.insert(args.end(), common.begin(), common.end());
    args.insert(args.end(), {"--fps", std::to_string(fps), "--out", (out / ("fps-" + std::to_string(fps))).string()});
    std::string error;
    if (!Spawn(job, args, error)) {
      std::cerr << "rollrace-balance: " << error << "\n";
      return 1;
    }
    std::fprintf(stderr, "rollrace-balance: %d fps ...\n", fps);
    int status = 0;
    while (waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) code = 1;
    bool read = false;
    const std::string text = ReadFile(out / ("fps-" + std::to_string(fps)) / "summary.json", read);
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!read || j.is_discarded()) {
      std::cerr << "rollrace-balance: the " << fps << " fps run wrote no summary; see " << job.log << "\n";
      return 1;
    }
    byRate[fps] = j;
  }
  const int base = byRate.count(60) ? 60 : rates.front();
  // The figures compared, as the summary names them.
  struct Figure {
    const char* name;
    std::function<double(const nlohmann::json&)> get;
  };
  const Figure figures[] = {
      {"all_racers_finish_rate", [](const nlohmann::json& w) { return w["finish_rate"].get<double>(); }},
      {"player_finish_rate", [](const nlohmann::json& w) { return w["player"]["finish_rate"].get<double>(); }},
      {"player_win_rate", [](const nlohmann::json& w) { return w["player"]["win_rate"].get<double>(); }},
      {"bot_respawns_per_racer", [](const nlohmann::json& w) { return w["bot_respawns_per_racer"].get<double>(); }},
      {"bot_rescues_per_racer", [](const nlohmann::json& w) { return w["bot_rescues_per_racer"].get<double>(); }},
  };
  nlohmann::ordered_json table = nlohmann::ordered_json::array();
  std::printf("frame rates against %d fps (each figure, then its ratio to %d fps):\n", base, base);
  std::printf("%5s %6s", "fps", "world");
  for (const Figure& f : figures) std::printf("  %24s", f.name);
  std::printf("\n");
  for (const auto& [fps, summary] : byRate) {
    const auto& worlds = summary["worlds"];
    for (std::size_t i = 0; i < worlds.size(); ++i) {
      const auto& w = worlds[i];
      const auto& b = byRate[base]["worlds"][i];
      nlohmann::ordered_json row = {{"fps", fps}, {"world", w["world"]}};
      std::printf("%5d %6d", fps, w["world"].get<int>());
      for (const Figure& f : figures) {
        const double v = f.get(w);
        const double ref = f.get(b);
        // Against a baseline of 0 only another 0 has a ratio.
        const double ratio = ref != 0 ? v / ref : (v == 0 ? 1 : std::nan(""));
        row[f.name] = {{"value", v}, {"ratio", nullptr}};
        if (!std::isnan(ratio)) row[f.name]["ratio"] = std::round(ratio * 1000) / 1000;
        char cell[64];
        if (std::isnan(ratio))
          std::snprintf(cell, sizeof cell, "%.3f (-)", v);
        else
          std::snprintf(cell, sizeof cell, "%.3f (%.2f)", v, ratio);
        std::printf("  %24s", cell);
      }
      row["player_win_rate_ci95"] = w["player"]["win_rate_ci95"];
      std::printf("\n");
      table.push_back(row);
    }
  }
  nlohmann::ordered_json report = {{"baseline_fps", base}, {"rows", table}};
  if (!WriteFile(out / "frame_rates.json", report.dump(2) + "\n")) {
    std::cerr << "rollrace-balance: cannot write " << (out / "frame_rates.json") << "\n";
    return 1;
  }
  std::printf("report: %s\n", (out / "frame_rates.json").c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  int races = 0;
  std::optional<int> onlyWorld;
  int jobs = 4;
  std::string outDir;
  std::string game = ROLL_GAME_PATH;
  std::string content = ROLL_SOURCE_CONTENT_DIR;
  std::uint32_t firstSeed = 1;
  std::vector<std::string> extra;
  std::optional<std::string> autopilot;

  CLI::App app{"Races the worlds headless and reports how they play.", "rollrace-balance"};
  std::string rateList;
  app.add_option("--races", races, "Races per world")->required()->check(CLI::Range(1, kMostRaces));
  app.add_option("--fps", rateList,
                 "Frames per second of the headless races, 10 to 1000 (the game's --fps; default 60); several, as "
                 "30,60,240, race each rate in a report of its own (DIR/fps-N) and compare them with 60 fps");
  app.add_option("--world", onlyWorld, "Race only this world (1 = the first of the level list)")
      ->check(CLI::PositiveNumber);
  app.add_option("--jobs", jobs, "Races run at the same time")->check(CLI::Range(1, 64));
  app.add_option("--out", outDir, "Folder of the report")->required();
  app.add_option("--game", game, "The game executable (default: the rollrace of this build)");
  app.add_option("--content", content, "The content folder, for the level list");
  app.add_option("--first-seed", firstSeed, "Seed of the first race; race i of a world uses this + i");
  app.add_option("--autopilot", autopilot, "Who drives the player: bot (default) or human (the game's --autopilot)")
      ->check(CLI::IsMember({"bot", "human"}));
  app.add_option("--game-arg", extra, "Pass this argument to every race as well (repeatable)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }

  std::vector<int> rates;
  for (std::size_t at = 0; !rateList.empty() && at <= rateList.size();) {
    const std::size_t end = std::min(rateList.find(',', at), rateList.size());
    const std::string item = rateList.substr(at, end - at);
    char* stop = nullptr;
    errno = 0;
    const long rate = std::strtol(item.c_str(), &stop, 10);
    if (item.empty() || *stop != '\0' || errno != 0 || rate < 10 || rate > 1000) {
      std::cerr << "rollrace-balance: --fps: '" << item << "' is not a frame rate from 10 to 1000\n";
      return 2;
    }
    rates.push_back(static_cast<int>(rate));
    at = end + 1;
  }
  if (outDir.empty()) {
    std::cerr << "rollrace-balance: --out: the report folder must be named\n";
    return 2;
  }
  std::string error;
  const int worldCount = CountWorlds(content, error);
  if (worldCount <= 0) {
    std::cerr << "rollrace-balance: " << (error.empty() ? "the level list is empty" : error) << "\n";
    return 2;
  }
  if (onlyWorld && *onlyWorld > worldCount) {
    std::cerr << "rollrace-balance: there is no world " << *onlyWorld << " (the level list has " << worldCount << ")\n";
    return 2;
  }
  if (rates.size() > 1) {
    std::vector<std::string> args = {
        "--races", std::to_string(races), "--jobs", std::to_string(jobs), "--game",
        game,      "--content",           content,  "--first-seed",       std::to_string(firstSeed)};
    if (onlyWorld) args.insert(args.end(), {"--world", std::to_string(*onlyWorld)});
    if (autopilot) args.insert(args.end(), {"--autopilot", *autopilot});
    for (const std::string& a : extra) args.insert(args.end(), {"--game-arg", a});
    return Sweep(rates, args, outDir);
  }
  const int fps = rates.empty() ? 0 : rates.front();  // 0: the game's own default
  std::vector<int> worlds;
  for (int w = 1; w <= worldCount; ++w)
    if (!onlyWorld || *onlyWorld == w) worlds.push_back(w);

  std::error_code ec;
  const fs::path out = fs::absolute(outDir, ec);
  if (!ec)
    for (const char* sub : {"results", "logs", "data", "recordings"}) {
      fs::create_directories(out / sub, ec);
      if (ec) break;
    }
  if (ec) {
    std::cerr << "rollrace-balance: cannot make the report folder " << outDir << ": " << ec.message() << "\n";
    return 1;
  }

  std::vector<Job> queue;
  for (int w : worlds)
    for (int i = 0; i < races; ++i) {
      Job job;
      job.world = w;
      job.seed = firstSeed + static_cast<std::uint32_t>(i);
      const std::string stem = "world" + std::to_string(w) + "-seed" + std::to_string(job.seed);
      job.result = out / "results" / (stem + ".json");
      job.log = out / "logs" / (stem + ".log");
      // Each race keeps its progress in a folder of its own, never in the player's.
      job.dataDir = out / "data" / stem;
      job.recording = out / "recordings" / (stem + ".replay");
      queue.push_back(job);
    }

  const auto start = Clock::now();
  const bool tty = isatty(STDERR_FILENO) != 0;
  std::map<pid_t, Job> running;
  std::vector<Balance::RaceResult> results;
  std::size_t next = 0;
  int failures = 0;
  int kept = 0;
  auto progress = [&](bool last) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const std::size_t done = results.size();
    const double eta = done > 0 ? elapsed / static_cast<double>(done) * static_cast<double>(queue.size() - done) : 0;
    char line[160];
    std::snprintf(line, sizeof line,
                  "rollrace-balance: %zu/%zu races, %d failed, %zu running, %.1f s, about %.0f s left", done,
                  queue.size(), failures, running.size(), elapsed, eta);
    if (tty)
      std::fprintf(stderr, "\r%s\033[K%s", line, last ? "\n" : "");
    else if (last || done % 25 == 0)
      std::fprintf(stderr, "%s\n", line);
  };

  while (next < queue.size() || !running.empty()) {
    while (next < queue.size() && static_cast<int>(running.size()) < jobs) {
      Job job = queue[next++];
      fs::remove(job.result, ec);
      fs::remove(job.recording, ec);
      fs::remove_all(job.dataDir, ec);
      fs::create_directories(job.dataDir, ec);
      std::vector<std::string> args = {game,
                                       "--headless",
                                       "--race",
                                       "--seed",
                                       std::to_string(job.seed),
                                       "--world",
                                       std::to_string(job.world),
                                       "--result",
                                       job.result.string(),
                                       "--data-dir",
                                       job.dataDir.string(),
                                       "--record",
                                       job.recording.string()};
      if (fps > 0) args.insert(args.end(), {"--fps", std::to_string(fps)});
      // Only when asked, so a game without the option (rollrace-sandbox-race) races as before.
      if (autopilot) args.insert(args.end(), {"--autopilot", *autopilot});
      args.insert(args.end(), extra.begin(), extra.end());
      if (!Spawn(job, args, error)) {
        std::cerr << "rollrace-balance: " << error << "\n";
        for (auto& [pid, j] : running) waitpid(pid, nullptr, 0);
        return 1;
      }
      running.emplace(job.pid, job);
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      break;
    }
    auto it = running.find(pid);
    if (it == running.end()) continue;
    Job job = it->second;
    running.erase(it);

    Balance::RaceResult race;
    race.world = job.world;
    race.seed = job.seed;
    race.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    bool read = false;
    const std::string text = ReadFile(job.result, read);
    if (race.exitCode != 0)
      race.error = WIFEXITED(status) ? "the game exited with " + std::to_string(race.exitCode)
                                     : "the game was ended by signal " + std::to_string(WTERMSIG(status));
    else if (!read)
      race.error = "the game wrote no result";
    else
      Balance::ReadResult(text, race);
    if (race.wallSeconds == 0) race.wallSeconds = std::chrono::duration<double>(Clock::now() - job.started).count();
    if (!race.ok()) ++failures;
    fs::remove_all(job.dataDir, ec);
    // The replay of a race someone should watch is kept; the others go.
    if (race.Flagged() && fs::is_regular_file(job.recording, ec)) {
      fs::create_directories(out / "replays", ec);
      fs::rename(job.recording, out / "replays" / job.recording.filename(), ec);
      if (!ec) ++kept;
    }
    fs::remove(job.recording, ec);
    results.push_back(std::move(race));
    progress(false);
  }
  progress(true);
  fs::remove(out / "data", ec);
  fs::remove(out / "recordings", ec);

  std::sort(results.begin(), results.end(),
            [](const auto& a, const auto& b) { return a.world != b.world ? a.world < b.world : a.seed < b.seed; });
  std::string csv = Balance::CsvHeader();
  for (const auto& r : results) csv += Balance::CsvRows(r);
  std::vector<Balance::WorldSummary> summaries;
  for (int w : worlds) summaries.push_back(Balance::Summarize(w, results));
  if (!WriteFile(out / "races.csv", csv) ||
      !WriteFile(out / "summary.json", Balance::SummaryJson(summaries).dump(2) + "\n")) {
    std::cerr << "rollrace-balance: cannot write the report in " << out << "\n";
    return 1;
  }

  for (const auto& s : summaries) {
    const int ok = s.races - s.failedRaces;
    const double percent = ok > 0 ? 100.0 / ok : 0;
    std::printf(
        "world %d: %d races (%d failed), %.1f %% of racers finish, race length median %.1f s, p90 %.1f s, "
        "%.2f respawns per bot (%.2f rescues), player finishes %.1f %%, wins %.1f %% (%d)",
        s.world, s.races, s.failedRaces, 100 * s.finishRate, s.medianLength, s.p90Length, s.botRespawnsPerRacer,
        s.botRescuesPerRacer, percent * s.playerFinishes, percent * s.playerWins, s.playerWins);
    for (const auto& slot : s.slots)
      std::printf(", slot %d %d/%d [%.0f-%.0f %%]", slot.slot, slot.wins, slot.races, 100 * slot.low, 100 * slot.high);
    std::printf("; %zu racers stuck over %.0f s\n", s.stuck.size(), Balance::kStuckSeconds);
    for (const auto& r : s.stuck)
      std::printf("  stuck: seed %u, %s%s, %.1f s from %.1f s at (%.1f, %.1f, %.1f)\n", r.seed, r.name.c_str(),
                  r.isPlayer ? " (player)" : "", r.seconds, r.from, r.at[0], r.at[1], r.at[2]);
  }
  if (kept > 0)
    std::printf("replays of the %d flagged races (time-outs, stuck racers) in %s; 'rollrace --replay FILE' shows one\n",
                kept, (out / "replays").c_str());
  int code = 0;
  if (!Chart(out, summaries, error)) {
    std::cerr << "rollrace-balance: no chart: " << error << "\n";
    code = 1;
  }
  std::printf("report: %s, %s%s\n", (out / "races.csv").c_str(), (out / "summary.json").c_str(),
              code == 0 ? (", " + (out / "balance.png").string()).c_str() : "");
  if (failures > 0) {
    std::fprintf(stderr, "rollrace-balance: %d of %zu races failed; their logs are in %s\n", failures, results.size(),
                 (out / "logs").c_str());
    code = 1;
  }
  return code;
}

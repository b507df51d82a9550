// Cold start: from starting the game's process to the first frame of the main menu that takes
// a click (the loading screen gone), without the time the loading screen spends animating.
// The baseline is the same binary started for `--version`: process start and linking alone.
// Runs the real binary in a window drawn offscreen (SDL_VIDEODRIVER=offscreen).
#include "bench/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  FILE* err = nullptr;  // the child's log (stderr)
};

// Starts the game with `args`, its stderr piped to us.
Child Start(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  std::string bin = ROLLRACE_BIN;
  argv.push_back(bin.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  Child c;
  if (posix_spawn(&c.pid, bin.c_str(), &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  c.err = fdopen(pipeFds[0], "r");
  return c;
}

void Finish(Child& c, bool kill) {
  if (c.pid > 0) {
    if (kill) ::kill(c.pid, SIGTERM);
    int status = 0;
    waitpid(c.pid, &status, 0);
  }
  if (c.err) fclose(c.err);
  c = {};
}

void BM_Baseline_ProcessStartVersion(benchmark::State& state) {
  for (auto _ : state) {
    Child c = Start({"--version"});
    Finish(c, false);
  }
}
BENCHMARK(BM_Baseline_ProcessStartVersion)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

void BM_ColdStartToInteractiveMenu(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "rollrace-startup-bench";
  // "scene 2 shown: 812 ms in all, 711 ms of loading animation"
  const std::regex shown(R"(scene 2 shown: [0-9.]+ ms in all, ([0-9.]+) ms of loading animation)");
  for (auto _ : state) {
    std::filesystem::remove_all(data);
    const Clock::time_point begun = Clock::now();
    Child c = Start({"--data-dir", data.string(), "--log-level", "info", "--frames", "600"});
    double animation = -1;
    char line[1024];
    while (c.err && std::fgets(line, sizeof line, c.err)) {
      std::cmatch m;
      if (std::regex_search(line, m, shown)) {
        animation = std::stod(m[1].str()) / 1000.0;
        break;
      }
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - begun).count();
    Finish(c, true);
    if (animation < 0) {
      state.SkipWithError("the game never reached its main menu");
      break;
    }
    state.SetIterationTime(elapsed - animation);
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_ColdStartToInteractiveMenu)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double base = reporter.Median("BM_Baseline_ProcessStartVersion");
  const double cold = reporter.Median("BM_ColdStartToInteractiveMenu");
  if (base > 0 && cold > 0)
    std::printf("cold start to an interactive menu: %.1f ms (target 250 ms), %.1fx the bare process start (%.1f ms)\n",
                cold, cold / base, base);
  benchmark::Shutdown();
  return 0;
}

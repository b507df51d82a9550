// rollrace: the game's executable. Parses the command line, picks the backends, opens the
// store and the content, and runs the frame loop.
#include "apps/rollrace/Backends.h"
#include "apps/rollrace/BuildId.h"
#include "apps/rollrace/ContentDir.h"
#include "apps/rollrace/OutputFile.h"
#include "apps/rollrace/TriggerVolumes.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "game/Core/ContentReload.h"
#include "game/Core/GameManager.h"
#include "game/Core/GameSceneManager.h"
#include "game/Progress/LevelsSO.h"
#include "game/Race/BestRun.h"
#include "game/Race/RaceReplay.h"
#include "game/Race/RaceRunner.h"
#include "game/Race/ReplayDeck.h"
#include "game/UI/LanguageSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/FromChars.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptError.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Window.h"
#include "engine/platform/haptics/SdlHaptics.h"
#include "engine/platform/social/LocalSocialPlatform.h"
#include "engine/platform/social/SocialPlatform.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace roll;

namespace {

constexpr int kExitCannotStart = 1;
constexpr int kExitUsage = 2;
constexpr int kExitContent = 3;
constexpr int kExitOutput = 4;         // a result or screenshot that cannot be written
constexpr int kExitReplayDiffers = 5;  // a replay that came to another result than recorded
// The rigs that drive the player in a --race.
constexpr const char* kBotAutopilot = "templates/race/autopilot.json";
constexpr const char* kHumanAutopilot = "templates/race/human_autopilot.json";
// Seconds a race may last at most after its start.
constexpr double kLongestTimeLimit = 3600;

struct Options {
  bool headless = false;
  std::uint32_t seed = 1;
  std::optional<int> frames;
  std::string dataDir;
  int scene = 0;
  std::string sceneFile;
  std::string contentDir;
  std::string logLevel = "info";
  int benchmarkFrames = 0;
  std::string quality;   // "low", "high", or empty for the renderer's choice
  std::string steering;  // "keys", "strokes", or empty for the stored choice
  std::string screenshot;
  std::string inputScript;
  bool debugDraw = false;
  int width = 540;
  int height = 960;
  bool race = false;
  std::optional<int> world;
  std::string result;
  float timeLimit = 180;
  std::string autopilot = "bot";  // who drives the player in --race: "bot" or "human"
  int fps = 60;                   // frames per second of a run on fixed frames
  bool fpsGiven = false;
  std::string record;  // where the races played are recorded
  std::string replay;  // the recorded race to play back
  bool dev = false;    // F5 reloads the content; content faults show instead of ending the game
};

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// A run that must repeat steps a fixed frame time instead of the wall clock: headless runs,
// benchmarks, recorded input and windowed runs of a given number of frames.
bool UsesFixedFrames(const Options& o) {
  return o.headless || o.benchmarkFrames > 0 || !o.inputScript.empty() || o.frames.has_value() || !o.record.empty() ||
         !o.replay.empty();
}

// Accepts `low` to `high` written in decimal digits; says what was wanted otherwise.
CLI::Validator WholeNumber(int low = 0, int high = std::numeric_limits<int>::max()) {
  return CLI::Validator(
      [low, high](std::string& text) -> std::string {
        int value = 0;
        auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high)
          return {};
        return "'" + text + "' is not a whole number from " + std::to_string(low) + " to " + std::to_string(high);
      },
      "N");
}

// A seed: 0 to 2^32 - 1 in decimal digits.
CLI::Validator SeedNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint32_t value = 0;
        auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return {};
        return "'" + text + "' is not a whole number from 0 to " +
               std::to_string(std::numeric_limits<std::uint32_t>::max());
      },
      "N");
}

// Seconds above 0 and at most `most`; not a number and infinity are refused.
CLI::Validator Seconds(double most) {
  return CLI::Validator(
      [most](std::string& text) -> std::string {
        double value = 0;
        auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
            value > 0 && value <= most)
          return {};
        return "'" + text + "' is not a number of seconds above 0 and at most " + fmt::format("{:g}", most);
      },
      "S");
}

// A path option given as "" would quietly mean its default; it is refused instead.
CLI::Validator NotEmpty() {
  return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "an empty path" : ""; }, "PATH");
}

// The file a --scene-file names: a content path when the content folder has it, else a path
// from the current folder (made absolute). Empty, with `error` set, when neither exists.
std::string FindSceneFile(const std::string& name, const fs::path& content, std::string& error) {
  std::error_code ec;
  fs::path path(name);
  if (path.is_relative() && fs::is_regular_file(content / path, ec)) return name;
  if (fs::is_regular_file(path, ec)) return fs::absolute(path, ec).string();
  error = "--scene-file " + name + ": no such file" +
          (path.is_relative() ? " here or in the content folder " + content.string() : std::string());
  return {};
}

// Set by SIGINT and SIGTERM in a headless run, which has no window to close.
volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int signal) { gStopSignal = signal; }

// The saved progress. Null when another game holds the data folder: two games on one store
// would each overwrite the other's progress, so the second one does not start.
std::unique_ptr<KeyValueStore> OpenStore(const Options& o) {
  // A race on the autopilot touches the player's progress only when a data folder is given; a
  // replay never does.
  if ((o.race && o.dataDir.empty()) || !o.replay.empty()) return KeyValueStore::OpenInMemory();
  fs::path dir = o.dataDir.empty() ? DefaultDataDir() : fs::path(o.dataDir);
  std::string error;
  if (!dir.empty() && EnsureDataDir(dir, &error)) {
    StoreOpenError openError;
    if (auto store = KeyValueStore::Open(dir / "prefs.db", &openError)) return store;
    if (openError.kind == StoreOpenError::Kind::InUse) {
      std::cerr << "rollrace: another Rollrace is running on the data folder " << dir.string()
                << "; close it first, or give this one its own --data-dir\n";
      return nullptr;
    }
  } else {
    log::Warn("app", "no data folder ({}); progress will not be kept", error.empty() ? "none found" : error);
  }
  log::Warn("app", "using a store in memory; progress will not be kept");
  return KeyValueStore::OpenInMemory();
}

// Wall time of each frame of a --benchmark-frames run, in milliseconds.
struct FrameTimes {
  std::vector<double> ms;
  void Add(double m) { ms.push_back(m); }
  void Print(std::ostream& out) {
    if (ms.empty()) return;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
      return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
    };
    const RenderStats& s = Renderer::stats();
    out << fmt::format(
        "frames {}: median {:.2f} ms, p99 {:.2f} ms, max {:.2f} ms, first {:.2f} ms; last frame {} draw calls, "
        "{} shadow casters\n",
        sorted.size(), at(0.5), at(0.99), sorted.back(), ms.front(), s.drawCalls, s.shadowCasters);
  }
};

// Writes a result or a screenshot where the command line says; false, with the reason printed.
bool WriteOutput(const char* option, const std::string& path, std::string_view bytes) {
  std::string error;
  if (WriteOutputFile(path, bytes, error)) return true;
  std::cerr << "rollrace: " << option << " " << path << ": cannot write it: " << error << "\n";
  return false;
}

// A recording's header from the command line: the build, the first race's seed, the frame rate
// and the time limit (none but the longest for races played by hand).
RaceReplay ReplayHeader(const Options& o) {
  RaceReplay header;
  header.buildId = GameBuildId();
  header.seed = o.seed;
  header.fps = o.fps;
  header.timeLimit = o.race ? o.timeLimit : static_cast<float>(kLongestTimeLimit);
  return header;
}

std::vector<RaceReplay::Racer> ResultLines(const RaceResult& result) {
  std::vector<RaceReplay::Racer> lines;
  for (const RacerResult& r : result.racers) lines.push_back({r.isPlayer, r.position, r.time});
  return lines;
}

// Plays one race on the autopilot, prints the ranking and writes the result file.
int RunRace(const Options& o, Backends& backends) {
  FixedStepClock fixed(1.0 / o.fps);
  RealClock real;
  const bool benchmark = o.benchmarkFrames > 0;
  // Like any run: a fixed 1/fps s per frame headless, benchmarked or with an input script, real
  // time otherwise.
  PlayerLoop loop(UsesFixedFrames(o) ? static_cast<Clock&>(fixed) : real);
  RaceRunner::Settings settings;
  settings.seed = o.seed;
  settings.world = o.world;
  settings.timeLimit = o.timeLimit;
  settings.autopilotTemplate = o.autopilot == "human" ? kHumanAutopilot : kBotAutopilot;
  FrameTimes times;
  int frame = 0;
  std::chrono::steady_clock::time_point frameStart;
  int framesRun = 0;
  settings.beforeFrame = [&] {
    // --frames ends the race there, like a closed window.
    if (o.frames && framesRun++ == *o.frames) return false;
    if (benchmark) {
      // A frame runs from one call to the next; the first call starts the first frame.
      if (frame > 0) {
        Renderer::Finish();
        times.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
      }
      if (frame++ == o.benchmarkFrames) return false;
      Application::SetVSyncCount(0);
    }
    if (backends.window) backends.window->PumpEvents();
    if (benchmark) frameStart = std::chrono::steady_clock::now();
    return !Application::quitRequested();
  };
  if (!o.record.empty()) {
    RaceReplay header = ReplayHeader(o);
    header.autopilot = settings.autopilotTemplate;
    ReplayDeck::StartRecording(header);
  }
  RaceResult result;
  try {
    result = RaceRunner::Run(settings, loop);
  } catch (const WorldNotListed& e) {
    ReplayDeck::Stop();
    std::cerr << "rollrace: --world " << *o.world << ": " << e.what()
              << "\nRun 'rollrace --help' to see the options.\n";
    return kExitUsage;
  }
  std::cout << result.RankingText() << std::flush;
  if (benchmark) times.Print(std::cout);
  if (!o.result.empty() && !WriteOutput("--result", o.result, result.ToJson())) return kExitOutput;
  if (!o.record.empty()) {
    RaceReplay tape = ReplayDeck::Tape();
    tape.frames = ReplayDeck::Frame();
    tape.result = ResultLines(result);
    ReplayDeck::Stop();
    if (!WriteOutput("--record", o.record, tape.Encode())) return kExitOutput;
  }
  return 0;
}

// A replay that cannot be played here: another build's, or one of a world that has changed.
struct ReplayRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The replay in `path`, when it can be played by this build; empty, with the reason, otherwise.
std::optional<RaceReplay> LoadReplay(const std::string& path, std::string& why) {
  std::string bytes;
  try {
    bytes = ContentLoader::ReadDiskFile(path, path);
  } catch (const ContentError& e) {
    why = std::string("cannot read it: ") + e.what();
    return std::nullopt;
  }
  std::optional<RaceReplay> tape = RaceReplay::Decode(bytes, &why);
  // The rig a replay builds is one of the game's two, never a template the file names.
  if (tape && !tape->autopilot.empty() && tape->autopilot != kBotAutopilot && tape->autopilot != kHumanAutopilot) {
    why = "the replay is damaged (it names no autopilot of the game)";
    return std::nullopt;
  }
  if (tape && tape->buildId != GameBuildId()) {
    why = "it was recorded by another build of the game (" + tape->buildId + "); this is " + GameBuildId() +
          ", and a race replays the same only on the build that recorded it";
    return std::nullopt;
  }
  return tape;
}

// Plays a recorded race back (in the window, or headless to check it) and compares its result
// with the recorded one: the same places and the same times, or exit 5.
int RunReplay(const Options& o, const RaceReplay& tape, Backends& backends) {
  FixedStepClock fixed(1.0 / tape.fps);
  PlayerLoop loop(fixed);
  Prefs::SetInt("CurrentLevel", tape.level);
  Prefs::SetInt("Is Tutorial Finished", tape.tutorialFinished ? 1 : 0);
  Random::InitState(tape.seed);
  ReplayDeck::StartPlaying(tape);
  RaceRunner::Settings settings;
  settings.seed = tape.seed;
  settings.timeLimit = tape.timeLimit;
  settings.autopilotTemplate = tape.autopilot;
  bool stopped = false;
  settings.beforeFrame = [&] {
    if (ReplayDeck::Frame() >= tape.frames) return false;
    if (backends.window) backends.window->PumpEvents();
    stopped = Application::quitRequested();
    return !stopped;
  };
  settings.worldPlaced = [&](const LevelsSO& levels) {
    const BestRun::World world = BestRun::CurrentWorld(levels);
    if (levels.WorldLevel() + 1 != tape.world || world.key != tape.worldKey)
      throw ReplayRefused(fmt::format("it races world {} ({}), which level {} of this game's list is not", tape.world,
                                      tape.worldKey, tape.level));
    if (world.contentHash != tape.worldHash)
      throw ReplayRefused(
          fmt::format("world {} ({}) has changed since the race was recorded", tape.world, tape.worldKey));
  };
  RaceResult result;
  try {
    result = RaceRunner::Run(settings, loop);
  } catch (const ReplayRefused& e) {
    ReplayDeck::Stop();
    std::cerr << "rollrace: --replay " << o.replay << ": " << e.what() << "\n";
    return kExitContent;
  }
  ReplayDeck::Stop();
  std::cout << result.RankingText() << std::flush;
  if (!o.result.empty() && !WriteOutput("--result", o.result, result.ToJson())) return kExitOutput;
  if (stopped) {
    std::cout << "replay stopped before its end\n";
    return 0;
  }
  const std::vector<RaceReplay::Racer> lines = ResultLines(result);
  if (lines == tape.result) {
    std::cout << "replay: the same places and times as recorded\n";
    return 0;
  }
  std::cerr << "rollrace: --replay " << o.replay << ": the race came to another result than recorded:\n";
  auto text = [](const RaceReplay::Racer& r) {
    return fmt::format("{}{} {}", r.position, r.isPlayer ? " (player)" : "",
                       r.time ? fmt::format("{:.4f} s", *r.time) : "-");
  };
  for (std::size_t i = 0; i < std::max(lines.size(), tape.result.size()); ++i)
    std::cerr << "  recorded " << (i < tape.result.size() ? text(tape.result[i]) : "nothing") << ", replayed "
              << (i < lines.size() ? text(lines[i]) : "nothing") << "\n";
  return kExitReplayDiffers;
}

// Faults of the command line that only show together, found before anything starts.
std::string UsageError(const Options& o) {
  if (o.headless && !o.screenshot.empty())
    return "--screenshot needs a window; run without --headless (SDL_VIDEODRIVER=offscreen draws without a display)";
  if (!o.result.empty() && !o.race && o.replay.empty()) return "--result needs --race or --replay";
  if (!o.screenshot.empty() && !o.frames && !o.race && o.replay.empty())
    return "--screenshot needs an end to the run: give --frames N (or --race)";
  if (o.fpsGiven && !UsesFixedFrames(o))
    return "--fps sets the time of fixed frames, which a windowed game without --frames, --input-script or "
           "--benchmark-frames does not run on (it follows the wall clock)";
  if (o.dev && o.headless) return "--dev shows content faults and reloads on F5 in a window; drop --headless";
  if (o.dev && o.race) return "--dev does not apply to --race, which plays one race and ends";
  if (o.headless && o.benchmarkFrames > 0 && !o.race)
    return "--benchmark-frames times drawn frames: run it with a window (SDL_VIDEODRIVER=offscreen draws without a "
           "display), or time a headless race with --race";
  if (!o.record.empty() && !o.replay.empty()) return "--record and --replay do not go together";
  return {};
}

int Run(const Options& o) {
  Application::SetHeadless(o.headless);
  // An output that cannot be written is found now, not after the whole run.
  for (auto [option, path] :
       {std::pair{"--result", &o.result}, std::pair{"--screenshot", &o.screenshot}, std::pair{"--record", &o.record}}) {
    if (path->empty()) continue;
    if (std::string why = CheckOutputFile(*path); !why.empty()) {
      std::cerr << "rollrace: " << option << " " << *path << ": cannot write it: " << why << "\n";
      return kExitOutput;
    }
  }

  // A replay that cannot be played is refused before anything starts.
  std::optional<RaceReplay> tape;
  if (!o.replay.empty()) {
    std::string why;
    tape = LoadReplay(o.replay, why);
    if (!tape) {
      std::cerr << "rollrace: --replay " << o.replay << ": " << why << "\n";
      return kExitContent;
    }
  }

  fs::path content(o.contentDir);
  if (content.empty()) {
    std::error_code ec;
    fs::path looked;
    content =
        FindContentDir(fs::read_symlink("/proc/self/exe", ec), ROLL_BUILD_BINARY_DIR, ROLL_SOURCE_CONTENT_DIR, &looked);
    if (content.empty()) {
      std::cerr << "rollrace: no content in " << looked.string() << "; give the content folder with --content DIR\n";
      return kExitContent;
    }
  }
  if (std::error_code ec; !fs::is_directory(content, ec)) {
    std::cerr << "rollrace: the content folder " << content.string() << " does not exist (or is not a folder)\n";
    return kExitContent;
  }
  log::Debug("app", "content folder {}", content.string());

  ScriptedInputSource script;
  if (!o.inputScript.empty()) {
    try {
      script.LoadFile(o.inputScript);
    } catch (const InputScriptError& e) {
      std::cerr << "rollrace: input script: " << e.what() << "\n";
      return kExitUsage;
    }
  }

  // Before the window, so a second game on the same data folder says so without opening one.
  auto store = OpenStore(o);
  if (!store) return kExitCannotStart;

  Backends backends;
  if (!o.headless && !OpenBackends(o.width, o.height, o.quality, backends)) return kExitCannotStart;
  if (backends.window) {
    // The boot scene sets the game's frame settings; a run that starts at another scene (or a
    // race) gets the same ones from here. A benchmark alone runs unpaced.
    GameManager::Settings();
    backends.window->SetUnpaced(o.benchmarkFrames > 0);
  }
  // The race autopilot steers through the scripted source, in a window too.
  // A replay takes no input: what the player did is in the recording.
  if (o.headless || !o.inputScript.empty() || o.race || tape) Input::SetSource(&script);
  DebugDraw::SetEnabled(o.debugDraw);
  if (o.debugDraw) AddTriggerVolumeDrawing();

  Prefs::Use(store.get());
  ChooseSteering(o.steering);
  LocalSocialPlatform social([] {
    const int count = Prefs::GetInt(LocalSocialPlatform::kActivationsKey, 0) + 1;
    Prefs::SetInt(LocalSocialPlatform::kActivationsKey, count);
    return count;
  });
  SocialPlatform::Use(&social);
  Random::InitState(o.seed);

  int code = 0;
  try {
    ContentLoader::Init(content);
    Physics::LoadCollisionMatrix();
    // Before any scene: a race or a scene started on its own speaks the player's language too.
    LanguageSettings::ApplyStoredLanguage();
    JsonSceneSource scenes(content);
    // The game moves between these scenes by index; an index without them would stall it.
    constexpr int kGameScenes = GameSceneManager::kGameplayScene + 1;
    if (scenes.sceneCount() < kGameScenes)
      throw ContentError("scenes/index.json", "/scenes",
                         fmt::format("{} scene{} listed; the game needs {}: start-up, boot, main menu and race",
                                     scenes.sceneCount(), scenes.sceneCount() == 1 ? "" : "s", kGameScenes));
    SceneManager::SetSource(&scenes);
    // A developer's windowed game (and any windowed game of a debug build on the wall clock)
    // keeps running through content faults and reloads on F5.
    const bool dev = o.dev || (kDebugBuild && backends.window && !UsesFixedFrames(o) && !o.race && !tape);
    ContentReload::SetEnabled(dev);
    // In a developer's game a fault in the first scene shows like any later one.
    auto loadFirst = [&](int index, const std::string& file) {
      try {
        if (!file.empty())
          ContentLoader::Get().LoadSceneFile(file);
        else if (!SceneManager::LoadSceneNow(index))
          code = kExitContent;
      } catch (const ContentError& e) {
        if (!dev) throw;
        ContentReload::Remember(file.empty() ? index : -1, file);
        ContentReload::ShowError(e);
      }
    };
    if (tape) {
      code = RunReplay(o, *tape, backends);
    } else if (o.race) {
      code = RunRace(o, backends);
    } else if (!o.sceneFile.empty()) {
      std::string error;
      std::string file = FindSceneFile(o.sceneFile, content, error);
      if (file.empty()) {
        std::cerr << "rollrace: " << error << "\n";
        code = kExitContent;
      } else {
        loadFirst(-1, file);
      }
    } else if (o.scene >= scenes.sceneCount()) {
      std::cerr << "rollrace: --scene " << o.scene << ": the build index has scenes 0 to " << scenes.sceneCount() - 1
                << "\nRun 'rollrace --help' to see the options.\n";
      code = kExitUsage;
    } else {
      loadFirst(o.scene, {});
    }
    if (!o.record.empty() && !o.race && !tape) {
      // Each race finished in this run replaces the recording of the one before.
      ReplayDeck::StartRecording(ReplayHeader(o), [&o](const RaceReplay& race) {
        std::string error;
        if (WriteOutputFile(o.record, race.Encode(), error))
          log::Info("app", "the race (seed {}) is recorded in {}", race.seed, o.record);
        else
          log::Warn("app", "--record {}: cannot write it: {}", o.record, error);
      });
    }
    if (code == 0 && o.headless && !o.frames && !o.race && !tape) {
      // Nothing else ends a headless run of a scene that never quits; stop it cleanly.
      std::signal(SIGINT, OnStopSignal);
      std::signal(SIGTERM, OnStopSignal);
      log::Info("app",
                "running headless until the game quits, as fast as it can; stop it with Ctrl+C, or give --frames N");
    }

    // Headless runs (and scripted ones, and runs of a given number of frames) step a fixed
    // 1/fps s per frame, so a seed gives one race.
    FixedStepClock fixed(1.0 / o.fps);
    RealClock real;
    const bool benchmark = o.benchmarkFrames > 0;
    Clock& clock = UsesFixedFrames(o) ? static_cast<Clock&>(fixed) : real;
    PlayerLoop loop(clock);
    FrameTimes times;
    const std::optional<int> frames = benchmark ? std::optional<int>(o.benchmarkFrames) : o.frames;
    for (int frame = 0; code == 0 && !o.race && !tape && (!frames || frame < *frames); ++frame) {
      if (backends.window) backends.window->PumpEvents();
      if (Application::quitRequested() || gStopSignal) break;
      // As fast as it goes: no vertical sync, whatever the scene asks.
      if (benchmark) Application::SetVSyncCount(0);
      const auto start = std::chrono::steady_clock::now();
      ReplayDeck::BeforeFrame();
      ContentReload::RunFrame(loop);
      if (benchmark) {
        Renderer::Finish();
        times.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
    }
    if (benchmark) times.Print(std::cout);
    if (gStopSignal) log::Info("app", "stopped by signal {}", static_cast<int>(gStopSignal));
    if (code == 0 && !o.screenshot.empty()) {
      std::vector<std::uint8_t> png;
      if (!Renderer::ScreenshotPng(png) ||
          !WriteOutput("--screenshot", o.screenshot,
                       std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
        code = kExitOutput;
    }
    // A race the player finished and left open is recorded as the game closes.
    World::Get().Reset();
    ReplayDeck::Stop();
    SceneManager::SetSource(nullptr);
  } catch (const ContentError& e) {
    std::cerr << "rollrace: content error: " << e.what() << "\n";
    code = kExitContent;
    // A fault found in the middle of a run leaves its scenes loaded; the scene source is gone.
    World::Get().Reset();
    ReplayDeck::Stop();
    SceneManager::SetSource(nullptr);
  }
  SocialPlatform::Use(nullptr);
  Prefs::Use(nullptr);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"Rollrace: race a rolling ball against bots over an obstacle course.", "rollrace"};
  app.set_version_flag("--version", std::string("rollrace ") + ROLLRACE_VERSION);
  app.add_flag("--headless", o.headless, "Run without window or sound, at a fixed 1/60 s per frame (see --fps)");
  app.add_option("--fps", o.fps,
                 "Frames per second of a run on fixed frames (headless, --frames, --input-script, "
                 "--benchmark-frames): each frame steps 1/N s of game time (10 to 1000, default 60)")
      ->check(WholeNumber(10, 1000));
  app.add_option("--seed", o.seed, "Seed of the random generator (same seed, same race)")->check(SeedNumber());
  app.add_option("--frames", o.frames, "Stop after this many frames (fixed frames, 1/60 s unless --fps)")
      ->check(WholeNumber());
  app.add_option("--data-dir", o.dataDir, "Folder of the saved progress (default: $XDG_DATA_HOME/rollrace)")
      ->check(NotEmpty());
  app.add_option("--scene", o.scene, "Start at this build index")->check(WholeNumber());
  app.add_option("--scene-file", o.sceneFile, "Open this scene file instead of the build table")->check(NotEmpty());
  app.add_option("--content", o.contentDir,
                 "The content folder (default: the repository's, or the installed game's own)")
      ->check(NotEmpty());
  app.add_option("--screenshot", o.screenshot,
                 "Write a PNG of the last frame to FILE on exit (with --frames or --race)")
      ->check(NotEmpty());
  app.add_option("--input-script", o.inputScript, "Play recorded input from FILE (fixed frames, 1/60 s unless --fps)")
      ->check(NotEmpty());
  app.add_option("--quality", o.quality, "low or high drawing quality (default: low on a software renderer or a phone)")
      ->check(CLI::IsMember({"low", "high"}));
  app.add_option("--benchmark-frames", o.benchmarkFrames,
                 "Draw N frames as fast as possible (fixed frames, no vsync) and print the median and p99 frame time; "
                 "with --race, the race's first N frames (the race ends there if it has not finished)")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--steering", o.steering,
                 "keys or strokes: steer a desktop game by A, D, W, S or by mouse strokes (remembered)")
      ->check(CLI::IsMember({"keys", "strokes"}));
  app.add_flag("--debug-draw", o.debugDraw, "Draw ground checks, sensor rays and trigger volumes");
  app.add_flag("--dev", o.dev,
               "Developer's game: F5 reloads the content files and starts the scene on screen again; a content "
               "fault shows on screen and in the log instead of ending the game (on by itself in a debug build's "
               "windowed game)");
  app.add_option("--width", o.width, "Window width in screen units")->check(CLI::Range(64, 8192));
  app.add_option("--height", o.height, "Window height in screen units")->check(CLI::Range(64, 8192));
  CLI::Option* race =
      app.add_flag("--race", o.race,
                   "Play one race of the race scene with the player on the autopilot, then print the ranking "
                   "(progress is kept only with --data-dir)");
  app.add_option("--world", o.world,
                 "With --race: race this world (1 = the first of the level list), starting at level W - 1")
      ->check(WholeNumber(1))
      ->needs(race);
  app.add_option("--result", o.result, "With --race or --replay: write the race result to FILE as JSON")
      ->check(NotEmpty());
  app.add_option("--time-limit", o.timeLimit,
                 "With --race: seconds of game time after the start (at most 3600, default 180)")
      ->check(Seconds(kLongestTimeLimit))
      ->needs(race);
  app.add_option("--autopilot", o.autopilot,
                 "With --race: who drives the player: bot (the bots' own driver, default) or human (keys tapped a "
                 "quarter second late, at most four a second, one in ten the wrong way)")
      ->check(CLI::IsMember({"bot", "human"}))
      ->needs(race);
  app.add_option("--record", o.record,
                 "Record each race the player finishes in FILE (the last one; with --race, that race) to play it back "
                 "with --replay (fixed frames, 1/60 s unless --fps)")
      ->check(NotEmpty());
  app.add_option("--replay", o.replay,
                 "Play back the race recorded in FILE, in the window or --headless, and check that it comes to the "
                 "recorded places and times (exit 5 when not)")
      ->check(NotEmpty());
  app.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    std::cerr << "rollrace: " << e.what() << "\nRun 'rollrace --help' to see the options.\n";
    return kExitUsage;
  }
  o.fpsGiven = app.count("--fps") > 0;
  // A replay brings its own race: its seed, world, frame rate and time limit, and no progress.
  if (!o.replay.empty())
    for (const char* option : {"--race", "--world", "--seed", "--fps", "--time-limit", "--autopilot", "--scene",
                               "--scene-file", "--input-script", "--data-dir", "--frames", "--benchmark-frames"})
      if (app.count(option)) {
        std::cerr << "rollrace: --replay plays the race the file holds; " << option
                  << " does not go with it\nRun 'rollrace --help' to see the options.\n";
        return kExitUsage;
      }
  if (std::string usage = UsageError(o); !usage.empty()) {
    std::cerr << "rollrace: " << usage << "\nRun 'rollrace --help' to see the options.\n";
    return kExitUsage;
  }
  log::Level level;
  log::ParseLevel(o.logLevel, level);
  log::SetLevel(level);
  // A player's game draws new bots, names and spawn points every launch; runs that must repeat
  // (headless, scripted, timed, benchmarks, races) keep the fixed default seed.
  if (!app.count("--seed") && !o.headless && !o.race && !o.frames && o.benchmarkFrames == 0 && o.inputScript.empty()) {
    o.seed = std::random_device{}();
    log::Info("app", "seed {} (give --seed {} to play this launch again)", o.seed, o.seed);
  }
  return Run(o);
}

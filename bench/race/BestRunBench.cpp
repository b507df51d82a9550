// The best run and the replays, on the race scene with the player on the autopilot.
//
// GhostFrame: what the ghost adds to a frame of the race: its pose drawn from the best run and
// the player's run recorded (one LateUpdate and one FixedUpdate of the GhostRacer), against the
// whole race frame at 50 Hz measured in the same scene (target: at most 0.05 ms a frame).
//
// Then, without timing: the size of a 90 s recording as the store keeps it (target: at most
// 32 KB), the size of a replay file, and 100 headless races recorded and replayed headless over
// the worlds, counting the replays that came to the same places and times (target: 100).
#include "bench/MedianReporter.h"
#include "game/Core/GameState.h"
#include "game/Progress/LevelsSO.h"
#include "game/Race/BestRun.h"
#include "game/Race/GhostRacer.h"
#include "game/Race/RaceManager.h"
#include "game/Race/RaceRunner.h"
#include "game/Race/ReplayDeck.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace roll;

namespace {

/// The game's content and an in-memory store for a few races.
struct Session {
  Session() {
    ResetGameState();
    log::SetLevel(log::Level::Warn);
    Prefs::Use(store.get());
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    SceneManager::SetSource(&scenes);
    Input::SetSource(&script);
  }
  ~Session() {
    ReplayDeck::Stop();
    ResetGameState();
    SceneManager::SetSource(nullptr);
    Input::SetSource(nullptr);
    ContentLoader::Shutdown();
    Prefs::Use(nullptr);
  }
  /// One race as `rollrace --race` runs it; with `tape`, its replay.
  RaceResult Race(std::uint32_t seed, int world, const RaceReplay* tape = nullptr) {
    FixedStepClock clock(1.0 / 60.0);
    PlayerLoop loop(clock);
    RaceRunner::Settings settings;
    settings.seed = seed;
    settings.world = world;
    if (tape) {
      Prefs::SetInt("CurrentLevel", tape->level);
      Prefs::SetInt("Is Tutorial Finished", tape->tutorialFinished ? 1 : 0);
      settings.world.reset();
      settings.beforeFrame = [tape] { return ReplayDeck::Frame() < tape->frames; };
    }
    Random::InitState(seed);
    return RaceRunner::Run(settings, loop);
  }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
  JsonSceneSource scenes{ROLL_CONTENT_DIR};
  ScriptedInputSource script;
};

std::vector<RaceReplay::Racer> Lines(const RaceResult& r) {
  std::vector<RaceReplay::Racer> lines;
  for (const RacerResult& racer : r.racers) lines.push_back({racer.isPlayer, racer.position, racer.time});
  return lines;
}

/// The second race of world 1, with the ghost of the first, some way after its start.
struct GhostScene {
  GhostScene() : loop(clock) {
    session.Race(1, 1);
    Prefs::SetInt("CurrentLevel", 0);
    Random::InitState(2);
    SceneManager::LoadSceneNow(3);
    manager = RaceManager::instance();
    while (!manager->RaceStarted()) loop.RunFrame();
    for (int i = 0; i < 300; ++i) loop.RunFrame();
    ghost = FindObjectOfType<GhostRacer>();
  }
  Session session;
  FixedStepClock clock{0.02};
  PlayerLoop loop;
  RaceManager* manager = nullptr;
  GhostRacer* ghost = nullptr;
};

std::unique_ptr<GhostScene> gScene;

void GhostFrame(benchmark::State& state) {
  if (!gScene->ghost || !gScene->ghost->GhostModel()) state.SkipWithError("no ghost in the race");
  for (auto _ : state) {
    gScene->ghost->LateUpdate();
    gScene->ghost->FixedUpdate();
  }
}

void RaceFrame(benchmark::State& state) {
  for (auto _ : state) gScene->loop.RunFrame();
}

/// The best run of world 1 stretched to `seconds` by going over its poses again (back and forth,
/// so the path stays one of a rolling ball), encoded as the store keeps it.
std::size_t StoredBytes(float seconds) {
  Session session;
  session.Race(1, 1);
  std::optional<GhostRecording> g = GhostRecording::Decode(Prefs::GetString(BestRun::GhostKey("world1")));
  if (!g || g->poses.empty()) return 0;
  const std::vector<GhostPose> once = g->poses;
  const auto wanted = static_cast<std::size_t>(seconds / g->poseInterval) + 1;
  for (std::size_t i = 0; g->poses.size() < wanted; ++i) {
    const std::size_t lap = i / once.size(), at = i % once.size();
    g->poses.push_back(once[lap % 2 == 0 ? once.size() - 1 - at : at]);
  }
  g->finishTime = seconds;
  return g->Encode().size();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  gScene = std::make_unique<GhostScene>();
  auto repeated = [](benchmark::internal::Benchmark* b) {
    b->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
  };
  repeated(benchmark::RegisterBenchmark("GhostFrame", GhostFrame)->Iterations(20000));
  repeated(benchmark::RegisterBenchmark("RaceFrame", RaceFrame)->Iterations(500));
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  gScene.reset();
  std::printf("\n");
  const double ghost = reporter.Median("GhostFrame"), frame = reporter.Median("RaceFrame");
  if (ghost > 0 && frame > 0)
    std::printf("ghost update: %.4f ms a frame, %.2f %% of the race frame (%.3f ms; target 0.05 ms: %s)\n",
                ghost / 1000, 100 * ghost / frame, frame / 1000, ghost <= 50 ? "met" : "MISSED");

  const std::size_t bytes = StoredBytes(90);
  std::printf("recording of a 90 s race: %zu bytes as stored (target 32 KB: %s)\n", bytes,
              bytes > 0 && bytes <= 32 * 1024 ? "met" : "MISSED");

  // Records and replays over the worlds, each through the bytes of its file.
  constexpr int kRaces = 100;
  int same = 0, worlds = 0;
  std::size_t largest = 0;
  for (int i = 0; i < kRaces; ++i) {
    Session session;
    if (worlds == 0) {
      FixedStepClock clock;
      PlayerLoop loop(clock);
      SceneManager::LoadSceneNow(3);
      loop.RunFrame();
      worlds = static_cast<int>(FindObjectOfType<RaceManager>()->levelsSO->levels.size());
    }
    const auto seed = static_cast<std::uint32_t>(1000 + i);
    // Half of them are raced after another race in the same game, as a player's second race is.
    if (i % 2 == 1) session.Race(seed + 7, 1 + (i + 1) % worlds);
    RaceReplay header;
    header.seed = seed;
    header.autopilot = "templates/race/autopilot.json";
    ReplayDeck::StartRecording(header);
    const RaceResult recorded = session.Race(seed, 1 + i % worlds);
    RaceReplay tape = ReplayDeck::Tape();
    tape.frames = ReplayDeck::Frame();
    tape.result = Lines(recorded);
    const std::string file = tape.Encode();
    largest = std::max(largest, file.size());
    const std::optional<RaceReplay> read = RaceReplay::Decode(file);
    if (!read) continue;
    // As `rollrace --replay` plays it: in a game of its own.
    Session own;
    ReplayDeck::StartPlaying(*read);
    const RaceResult replayed = own.Race(seed, 1 + i % worlds, &*read);
    ReplayDeck::Stop();
    same += Lines(replayed) == read->result ? 1 : 0;
  }
  std::printf(
      "%d recorded headless races over %d worlds replayed headless: %d identical results, largest file %zu "
      "bytes (target %d: %s)\n",
      kRaces, worlds, same, largest, kRaces, same == kRaces ? "met" : "MISSED");
  benchmark::Shutdown();
  return 0;
}

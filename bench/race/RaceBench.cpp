// The race scene (build index 3) with the first world, the player on the autopilot.
//
// WholeRace/12: one whole headless race of 12 racers (the world's 9 spawn locations and 3 more)
// over the longest world of the level list, from loading the scene until every racer has
// finished or 180 s of race time have passed, at the headless 1/60 s frame. Reports the speed
// against real time: game seconds per wall second (target: at least 500).
//
// WorldLoad/N: world N of the level list read from its file, placed and its physics built, from
// a cold content cache (target: at most 150 ms for every world).
//
// RaceFrame/N: one whole loop frame of the race with N racers, at 50 Hz (one physics step a
// frame), from the race start on: every racer's logic, the ranking, the obstacles and the camera.
// Extra spawn locations are laid along the track. Reports the share of one core that 50 frames a
// second take (target for 200 racers: at most 10 %, 2 ms a frame).
#include "bench/MedianReporter.h"
#include "game/Core/GameState.h"
#include "game/Progress/LevelsSO.h"
#include "game/Race/CameraStartAnimation.h"
#include "game/Race/LevelManager.h"
#include "game/Race/PlayerFinder.h"
#include "game/Race/RaceManager.h"
#include "game/Racers/GameMechanic.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/content/JsonTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace roll;

namespace {

void Clean() { ResetGameState(); }

/// The race scene loaded with the first world placed by hand, as the level manager places it,
/// but with spawn locations added before the world wakes up, so that the race has `racers`.
class RaceScene {
public:
  RaceScene(int racers, double frameSeconds, int level = 0) : clock(frameSeconds), loop(clock) {
    Clean();
    log::SetLevel(log::Level::Warn);
    store = KeyValueStore::OpenInMemory();
    Prefs::Use(store.get());
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    scenes = std::make_unique<JsonSceneSource>(ROLL_CONTENT_DIR);
    SceneManager::SetSource(scenes.get());
    Input::SetSource(&script);
    Random::InitState(7);
    SceneManager::LoadSceneNow(3);

    Transform* gyro = PlayerFinder::instance()->GetComponent<GameMechanic>()->gyroscope.get();
    Instantiate(*ContentLoader::Get().LoadTemplate("templates/race/autopilot.json"), gyro);

    auto* levelManager = FindObjectOfType<LevelManager>();
    levelManager->SetEnabled(false);
    LevelsSO* levels = levelManager->levelSo.get();
    levels->Initialize();
    levels->currentLevel = level;
    World& w = World::Get();
    w.BeginConstruction();
    GameObject* world = levels->CurrentWorldTemplate()->Build(nullptr);
    w.EndConstruction();
    Transform* spawns = world->transform()->Find("Spawn Points");
    const int extra = racers - spawns->childCount();
    for (int i = 0; i < extra; ++i) {
      // Five lanes behind the grid, then along the track.
      auto* p = GameObject::Create("Extra Spawn", spawns);
      p->transform()->SetPosition(
          {-4.0f + 2.0f * static_cast<float>(i % 5), 0, -9.0f + 0.9f * static_cast<float>(i / 5)});
    }
    w.Wake({world});
    levelManager->cameraStartAnimation->PlayCameraAnimation();
    manager = RaceManager::instance();
  }
  ~RaceScene() {
    Clean();
    ContentLoader::Shutdown();
    Prefs::Use(nullptr);
  }

  void RunToStart() {
    while (!manager->RaceStarted()) loop.RunFrame();
  }
  bool AllFinished() const { return static_cast<int>(manager->FinishedRacers().size()) >= manager->TotalRacer(); }

  ScriptedInputSource script;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<JsonSceneSource> scenes;
  FixedStepClock clock;
  PlayerLoop loop;
  RaceManager* manager = nullptr;
};

double gGameSeconds = 0;
double gWallSeconds = 0;

/// The level whose world has its finish line furthest down the course.
int LongestWorld() {
  Clean();
  ContentLoader::Init(ROLL_CONTENT_DIR);
  auto* levels = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json");
  int longest = 0;
  float furthest = -1;
  for (std::size_t i = 0; i < levels->levels.size(); ++i) {
    GameObject* world = Instantiate(*levels->levels[i].WorldTemplate());
    const float z = world->transform()->Find("Finish")->position().z;
    if (z > furthest) furthest = z, longest = static_cast<int>(i);
    Object::DestroyImmediate(world);
  }
  Clean();
  ContentLoader::Shutdown();
  return longest;
}

int gLongest = 0;

void WholeRace(benchmark::State& state, int racers) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<RaceScene>(racers, 1.0 / 60.0, gLongest);
    if (scene->manager->TotalRacer() != racers) state.SkipWithError("wrong number of racers");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    scene->RunToStart();
    while (!scene->AllFinished() && Time::time() - scene->manager->StartTime() < 180) scene->loop.RunFrame();
    gWallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gGameSeconds += Time::timeAsDouble();
    state.counters["finished"] = static_cast<double>(scene->manager->FinishedRacers().size());
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}

void WorldLoad(benchmark::State& state, int level) {
  for (auto _ : state) {
    state.PauseTiming();
    Clean();
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    auto* levels = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json");
    const std::string path =
        dynamic_cast<const JsonTemplate&>(*levels->levels[static_cast<std::size_t>(level)].WorldTemplate()).path();
    // A cold cache: the world's file is read again.
    ContentLoader::Shutdown();
    ContentLoader::Init(ROLL_CONTENT_DIR);
    state.ResumeTiming();
    GameObject* world = Instantiate(*ContentLoader::Get().LoadTemplate(path));
    Physics::SyncTransforms();
    benchmark::DoNotOptimize(world);
    state.PauseTiming();
    Clean();
    ContentLoader::Shutdown();
    state.ResumeTiming();
  }
}

void RaceFrame(benchmark::State& state, int racers) {
  RaceScene scene(racers, 0.02);
  if (scene.manager->TotalRacer() != racers) state.SkipWithError("wrong number of racers");
  scene.RunToStart();
  for (int i = 0; i < 50; ++i) scene.loop.RunFrame();  // the pack gets going
  for (auto _ : state) scene.loop.RunFrame();
}

constexpr int kRepetitions = 3;
constexpr int kFrames = 500;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  auto repeated = [](benchmark::internal::Benchmark* b) { b->Repetitions(kRepetitions)->ReportAggregatesOnly(true); };
  gLongest = LongestWorld();
  repeated(benchmark::RegisterBenchmark("WholeRace/12", WholeRace, 12)->Unit(benchmark::kMillisecond)->Iterations(2));
  int worlds = 0;
  {
    ContentLoader::Init(ROLL_CONTENT_DIR);
    worlds = static_cast<int>(ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json")->levels.size());
    ContentLoader::Shutdown();
  }
  for (int i = 0; i < worlds; ++i)
    repeated(benchmark::RegisterBenchmark(("WorldLoad/" + std::to_string(i + 1)).c_str(), WorldLoad, i)
                 ->Unit(benchmark::kMillisecond)
                 ->Iterations(5));
  for (int n : {12, 200})
    repeated(benchmark::RegisterBenchmark(("RaceFrame/" + std::to_string(n)).c_str(), RaceFrame, n)
                 ->Unit(benchmark::kMicrosecond)
                 ->Iterations(kFrames));
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  if (gWallSeconds > 0) {
    const double speed = gGameSeconds / gWallSeconds;
    std::printf(
        "whole 12-racer race on world %d, the longest: %.0f x real time (%.1f game s in %.3f wall s; "
        "target 500: %s)\n",
        gLongest + 1, speed, gGameSeconds, gWallSeconds, speed >= 500 ? "met" : "MISSED");
  }
  double slowest = 0;
  int slowestWorld = 0;
  for (int i = 0; i < worlds; ++i) {
    const double ms = reporter.Median("WorldLoad/" + std::to_string(i + 1));
    if (ms > slowest) slowest = ms, slowestWorld = i + 1;
  }
  if (slowest > 0)
    std::printf("slowest world to load: world %d, %.1f ms (target 150 ms: %s)\n", slowestWorld, slowest,
                slowest <= 150 ? "met" : "MISSED");
  for (int n : {12, 200}) {
    const double us = reporter.Median("RaceFrame/" + std::to_string(n));
    if (us <= 0) continue;
    const double share = us / 20000.0;
    std::printf("race scene, %d racers: %.2f ms a frame at 50 Hz, %.1f %% of one core", n, us / 1000.0, share * 100);
    if (n == 200) std::printf(" (target 10 %%: %s)", share <= 0.10 ? "met" : "MISSED");
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}

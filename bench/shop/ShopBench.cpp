// The shop of the real main menu in a 1280 × 720 offscreen window (Mesa llvmpipe when no GPU;
// LP_NUM_THREADS defaults to 2 here, for the two-core figure):
// - MenuFrame, the baseline: one menu frame with the shop closed, drawn and waited for;
// - OpenShop: the first opening of a fresh menu's shop, from the press to the end of the first
//   frame that shows it: eight cards built from their template with the skins' icons read,
//   laid out and drawn, their textures uploaded;
// - ShowroomFrame: each frame while the showroom slides one model out and the next in, with
//   the slowest frame of each run as a counter, and how long that frame's threads were ready to
//   run but waited for a core (Linux): llvmpipe's two rasteriser threads are at times woken
//   onto one core while the other idles, and a frame then lasts all of its CPU time.
#include "bench/MedianReporter.h"

#include "game/Core/GameState.h"
#include "game/Progress/PlayerSkinDatabase.h"
#include "game/Progress/ResourceManager.h"
#include "game/UI/ShopController.h"
#include "game/UI/SkinCardController.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace roll;

namespace {

constexpr int kRepetitions = 5;
using Clock = std::chrono::steady_clock;

std::unique_ptr<Window> gWindow;
FixedStepClock gClock;
std::unique_ptr<PlayerLoop> gLoop;

// Milliseconds the process's threads have spent ready to run while waiting for a core; 0 where
// the kernel does not tell.
double RunQueueWait() {
  double ns = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream stat(task.path() / "schedstat");
    double running = 0, waiting = 0;
    if (stat >> running >> waiting) ns += waiting;
  }
  return ns / 1e6;
}

void Frame() {
  gLoop->RunFrame();
  Renderer::Finish();
}

/// A fresh main menu with its services; returns the shop panel (inactive).
GameObject* OpenMenu() {
  ResetGameState();
  Screen::SetSize(gWindow->drawableWidth(), gWindow->drawableHeight());
  Physics::LoadCollisionMatrix();
  ContentLoader::Get().LoadAsset<PlayerSkinDatabase>("assets/player_skins.json")->Initialize();
  GameObject::Create("ResourceManager")->AddComponent<ResourceSystem::ResourceManager>();
  ContentLoader::Get().LoadSceneFile("scenes/menu.json");
  for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
    if (root->name() == "Menu Canvas")
      if (Transform* t = root->transform()->Find("Shop Panel")) return t->gameObject();
  return nullptr;
}

void MenuFrame(benchmark::State& state) {
  if (!OpenMenu()) return state.SkipWithError("no shop panel in the menu");
  for (int i = 0; i < 10; ++i) Frame();
  for (auto _ : state) Frame();
}

void OpenShop(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    GameObject* shop = OpenMenu();
    if (!shop) return state.SkipWithError("no shop panel in the menu");
    for (int i = 0; i < 5; ++i) Frame();
    state.ResumeTiming();
    shop->SetActive(true);
    Frame();
  }
}

void ShowroomFrame(benchmark::State& state) {
  GameObject* panel = OpenMenu();
  if (!panel) return state.SkipWithError("no shop panel in the menu");
  panel->SetActive(true);
  for (int i = 0; i < 5; ++i) Frame();
  auto* shop = panel->GetComponent<ShopController>();
  double slowest = 0, slowestWait = 0;
  int frame = 0, skin = 1;
  for (auto _ : state) {
    // A new selection every 30 frames: a change of 0.67 s overlaps the next, as fast taps do;
    // a run shows skins 1 to 7 in turn.
    // The tap is part of its frame, as in the game: it builds the arriving model.
    const double wait0 = RunQueueWait();
    const auto t0 = Clock::now();
    if (frame++ % 30 == 0) {
      shop->skinCards[static_cast<std::size_t>(skin)]->OnClickSkinCard();
      skin = skin % 7 + 1;
    }
    Frame();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (ms > slowest) {
      slowest = ms;
      slowestWait = RunQueueWait() - wait0;
    }
  }
  state.counters["slowest_ms"] = slowest;
  state.counters["slowest_wait_ms"] = slowestWait;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  benchmark::Initialize(&argc, argv);
  WindowSettings settings;
  settings.title = "shop bench";
  settings.width = 1280;
  settings.height = 720;
  std::string error;
  gWindow = Window::Open(settings, &error);
  if (!gWindow || !Renderer::Init(*gWindow, &error)) {
    std::fprintf(stderr, "shop_bench: no GL window: %s\n", error.c_str());
    return 1;
  }
  gLoop = std::make_unique<PlayerLoop>(gClock);
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Prefs::SetFloat("Money", 1000);
  // A player who opens the shop has given a name: the name popup is not over it.
  Prefs::SetString("Player Name", "Racer");

  auto repeated = [](benchmark::internal::Benchmark* b) {
    b->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
  };
  repeated(benchmark::RegisterBenchmark("MenuFrame", MenuFrame)->Iterations(60));
  repeated(benchmark::RegisterBenchmark("OpenShop", OpenShop)->Iterations(5));
  repeated(benchmark::RegisterBenchmark("ShowroomFrame", ShowroomFrame)->Iterations(210));
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double menu = reporter.Median("MenuFrame");
  const double open = reporter.Median("OpenShop");
  const double showroom = reporter.Median("ShowroomFrame");
  const double slowest = reporter.Counter("ShowroomFrame", "median", "slowest_ms");
  std::printf("\nrenderer: %s quality\n", Renderer::quality() == RenderQuality::Low ? "low" : "high");
  if (menu > 0 && open > 0)
    std::printf("opening the shop: %.1f ms, %.1f x a menu frame (%.1f ms); target 50 ms: %s\n", open, open / menu, menu,
                open <= 50 ? "met" : "MISSED");
  if (showroom > 0)
    std::printf(
        "showroom animating: %.1f ms a frame (median), %.1f x a menu frame; slowest frame %.1f ms (median of the "
        "runs); "
        "target 33 ms: %s\n",
        showroom, showroom / menu, slowest, slowest <= 33 ? "met" : "MISSED");
  if (showroom > 0)
    std::printf("the slowest frame's threads waited %.1f ms for a core (median of the runs)\n",
                reporter.Counter("ShowroomFrame", "median", "slowest_wait_ms"));

  ResetGameState();
  Renderer::Shutdown();
  ContentLoader::Shutdown();
  gWindow.reset();
  benchmark::Shutdown();
  return 0;
}

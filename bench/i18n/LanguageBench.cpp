// The cost of the game's texts in twelve languages, in a 1280 × 720 offscreen window (Mesa
// llvmpipe when no GPU; LP_NUM_THREADS defaults to 2 here, for the two-core figure):
// - LoadMenu, the start-up baseline: building the main menu scene from its file;
// - LoadStringTables: reading and checking every language's table, what the string tables
//   add to start-up;
// - MenuFrame, the frame baseline: one menu frame, drawn and waited for;
// - ChangeLanguage: a change of language and the frame that shows it, every label of the menu
//   shaped again in the new script (a new language each time, its glyphs new to the atlas).
#include "bench/MedianReporter.h"

#include "game/Core/GameState.h"
#include "game/Progress/PlayerSkinDatabase.h"
#include "game/Progress/ResourceManager.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace roll;

namespace {

constexpr int kRepetitions = 5;

std::unique_ptr<Window> gWindow;
FixedStepClock gClock;
std::unique_ptr<PlayerLoop> gLoop;

void Frame() {
  gLoop->RunFrame();
  Renderer::Finish();
}

void OpenMenu() {
  ResetGameState();
  Screen::SetSize(gWindow->drawableWidth(), gWindow->drawableHeight());
  Physics::LoadCollisionMatrix();
  ContentLoader::Get().LoadAsset<PlayerSkinDatabase>("assets/player_skins.json")->Initialize();
  GameObject::Create("ResourceManager")->AddComponent<ResourceSystem::ResourceManager>();
  ContentLoader::Get().LoadSceneFile("scenes/menu.json");
}

void LoadMenu(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ResetGameState();
    state.ResumeTiming();
    OpenMenu();
  }
}

void LoadStringTables(benchmark::State& state) {
  for (auto _ : state) {
    Localization::Unload();
    Localization::Load();
  }
  state.counters["languages"] = static_cast<double>(Localization::Languages().size());
}

void MenuFrame(benchmark::State& state) {
  OpenMenu();
  for (int i = 0; i < 10; ++i) Frame();
  for (auto _ : state) Frame();
}

void ChangeLanguage(benchmark::State& state) {
  OpenMenu();
  for (int i = 0; i < 10; ++i) Frame();
  const std::vector<std::string> languages = Localization::Languages();
  std::size_t next = 0;
  for (auto _ : state) {
    next = (next + 1) % languages.size();
    Localization::SetLanguage(languages[next]);
    Frame();
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  benchmark::Initialize(&argc, argv);
  WindowSettings settings;
  settings.title = "language bench";
  settings.width = 1280;
  settings.height = 720;
  std::string error;
  gWindow = Window::Open(settings, &error);
  if (!gWindow || !Renderer::Init(*gWindow, &error)) {
    std::fprintf(stderr, "i18n_bench: no GL window: %s\n", error.c_str());
    return 1;
  }
  gLoop = std::make_unique<PlayerLoop>(gClock);
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Prefs::SetString("Player Name", "Racer");

  auto repeated = [](benchmark::internal::Benchmark* b) {
    b->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
  };
  repeated(benchmark::RegisterBenchmark("LoadMenu", LoadMenu)->Iterations(5));
  repeated(benchmark::RegisterBenchmark("LoadStringTables", LoadStringTables)->Iterations(10));
  repeated(benchmark::RegisterBenchmark("MenuFrame", MenuFrame)->Iterations(60));
  // Twelve changes a run: each language once, as new to the glyph atlas as the first run finds it.
  repeated(benchmark::RegisterBenchmark("ChangeLanguage", ChangeLanguage)->Iterations(12));
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double menu = reporter.Median("LoadMenu"), tables = reporter.Median("LoadStringTables");
  const double frame = reporter.Median("MenuFrame"), change = reporter.Median("ChangeLanguage");
  if (menu > 0 && tables > 0)
    std::printf("\nstring tables at start-up: %.2f ms, %.2f x building the menu scene (%.1f ms); target 5 ms: %s\n",
                tables, tables / menu, menu, tables <= 5 ? "met" : "MISSED");
  if (frame > 0 && change > 0)
    std::printf(
        "changing the language: %.1f ms with the frame that shows it, %.1f x a menu frame (%.1f ms); "
        "target 100 ms: %s\n",
        change, change / frame, frame, change <= 100 ? "met" : "MISSED");
  return 0;
}

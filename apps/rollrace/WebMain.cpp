// rollrace in a browser: the same game as the desktop executable, started by the page. The
// content is packed in the page's data (mounted at /content), the progress lives in the
// browser's IndexedDB (mounted at /data, read in before main runs: see web/storage.js), and
// the frames run on the browser's animation frames instead of a loop of our own.
#include "apps/rollrace/Backends.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "game/Core/GameManager.h"
#include "game/Core/GameSceneManager.h"
#include "game/UI/LanguageSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/social/LocalSocialPlatform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>

using namespace roll;

namespace {

constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";

// Hands the page a fault that stops the game, to show instead of a frozen canvas.
// clang-format off
EM_JS(void, ShowFault, (const char* text), {
  var message = UTF8ToString(text);
  console.error("rollrace: " + message);
  if (Module["rollFault"]) Module["rollFault"](message);
});
// clang-format on

// The drawing quality the page asks for (`?quality=low` or `high`), or "" for the renderer's
// choice.
// clang-format off
EM_JS(char*, PageQuality, (), {
  var q = new URLSearchParams(location.search).get("quality");
  q = (q === "low" || q === "high") ? q : "";
  var size = lengthBytesUTF8(q) + 1;
  var out = _malloc(size);
  stringToUTF8(q, out, size);
  return out;
});
// clang-format on

// Copies /data to IndexedDB (web/storage.js); writes that come during a copy are taken by
// one more copy when it ends.
// clang-format off
EM_JS(void, FlushStore, (), {
  if (Module["rollStoreFlush"]) Module["rollStoreFlush"]();
});
// clang-format on

// Everything the game needs across frames; made once and kept for the life of the page.
struct Game {
  std::unique_ptr<KeyValueStore> store;
  Backends backends;
  std::unique_ptr<LocalSocialPlatform> social;
  std::unique_ptr<JsonSceneSource> scenes;
  RealClock clock;
  std::unique_ptr<PlayerLoop> loop;
};

std::unique_ptr<KeyValueStore> OpenStore() {
  StoreOpenError error;
  if (auto store = KeyValueStore::Open(std::filesystem::path(kDataDir) / "prefs.db", &error)) {
    store->SetCommitHook(FlushStore);
    FlushStore();  // opening may have made the file, or moved a damaged one aside
    return store;
  }
  log::Warn("app", "using a store in memory; progress will not be kept ({})", error.message);
  return KeyValueStore::OpenInMemory();
}

void Stop(Game& game, const std::string& fault) {
  emscripten_cancel_main_loop();
  ShowFault(fault.c_str());
  World::Get().Reset();
  SceneManager::SetSource(nullptr);
  (void)game;
}

void Frame(void* arg) {
  Game& game = *static_cast<Game*>(arg);
  try {
    game.backends.window->PumpEvents();
    game.loop->RunFrame();
  } catch (const ContentError& e) {
    Stop(game, std::string("content error: ") + e.what());
  }
}

}  // namespace

int main() {
  log::SetLevel(log::Level::Info);
  auto* game = new Game();  // lives as long as the page

  game->store = OpenStore();
  Prefs::Use(game->store.get());

  char* quality = PageQuality();
  const bool opened = OpenBackends(540, 960, quality, game->backends);
  std::free(quality);
  if (!opened) {
    ShowFault("this browser cannot draw the game (WebGL 2 did not start)");
    return 1;
  }
  GameManager::Settings();
  // The browser paces the frames; a wait of our own would only hold up the page.
  game->backends.window->SetUnpaced(true);

  ChooseSteering("");
  game->social = std::make_unique<LocalSocialPlatform>([] {
    const int count = Prefs::GetInt(LocalSocialPlatform::kActivationsKey, 0) + 1;
    Prefs::SetInt(LocalSocialPlatform::kActivationsKey, count);
    return count;
  });
  SocialPlatform::Use(game->social.get());
  // Each visit draws new bots, names and spawn points, as a desktop launch does.
  Random::InitState(std::random_device{}());

  try {
    ContentLoader::Init(kContentDir);
    Physics::LoadCollisionMatrix();
    // The player's language, or the browser's (Emscripten sets LANG from it).
    LanguageSettings::ApplyStoredLanguage();
    game->scenes = std::make_unique<JsonSceneSource>(kContentDir);
    constexpr int kGameScenes = GameSceneManager::kGameplayScene + 1;
    if (game->scenes->sceneCount() < kGameScenes)
      throw ContentError("scenes/index.json", "/scenes",
                         fmt::format("{} scenes listed; the game needs {}", game->scenes->sceneCount(), kGameScenes));
    SceneManager::SetSource(game->scenes.get());
    if (!SceneManager::LoadSceneNow(0)) {
      ShowFault("the first scene did not load");
      return 3;
    }
  } catch (const ContentError& e) {
    ShowFault((std::string("content error: ") + e.what()).c_str());
    return 3;
  }
  game->loop = std::make_unique<PlayerLoop>(game->clock);

  // 0: every animation frame of the browser; true: main ends here and the frames carry on.
  emscripten_set_main_loop_arg(Frame, game, 0, true);
  return 0;
}

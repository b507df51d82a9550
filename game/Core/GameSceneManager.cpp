#include "game/Core/GameSceneManager.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <utility>

using namespace roll;

void GameSceneManager::Awake() {
  PersistentSingleton<GameSceneManager>::Awake();
  // A duplicate (from a second boot scene) removes itself and starts no load of its own.
  if (IsDuplicate()) return;
  placeHolder->SetActive(true);
  BeginLoad(std::exchange(sceneAfterBoot_, kMainMenuScene));
}

bool GameSceneManager::Request(int index) {
  if (GameSceneManager* loader = instance()) {
    if (loader->loadsUnderWay() > 0) return false;
    loader->LoadSceneByIndex(index);
    return true;
  }
  sceneAfterBoot_ = index;
  SceneManager::LoadScene(kBootScene);
  return true;
}

void GameSceneManager::LoadMainMenu() { BeginLoad(kMainMenuScene); }

void GameSceneManager::LoadGameplayScene() { BeginLoad(kGameplayScene); }

void GameSceneManager::LoadSceneByIndex(int index) { BeginLoad(index); }

void GameSceneManager::BeginLoad(int sceneIndex) {
  wantedScene_ = sceneIndex;
  // A second routine would share the loading screen with the first, and the engine keeps only
  // the newest of two scene loads: the load under way goes on to the new scene instead.
  if (loadsUnderWay_ > 0) return;
  StartRoutine(LoadScene(sceneIndex));
}

int GameSceneManager::GetCurrentSceneIndex() const {
  Scene* active = SceneManager::GetActiveScene();
  return active ? active->buildIndex() : -1;
}

namespace {

/// Counts a loading routine as under way for as long as its frame lives, so that the count is
/// right however the routine ends (run through, stopped, or its object gone).
struct LoadUnderWay {
  explicit LoadUnderWay(GameSceneManager* loader, int& count) : owner(loader), count(&count) { ++count; }
  ~LoadUnderWay() {
    if (owner) --*count;
  }
  LoadUnderWay(const LoadUnderWay&) = delete;
  LoadUnderWay& operator=(const LoadUnderWay&) = delete;
  Ref<GameSceneManager> owner;
  int* count;
};

}  // namespace

Routine GameSceneManager::LoadScene(int sceneIndex) {
  LoadUnderWay underWay(this, loadsUnderWay_);
  wantedScene_ = sceneIndex;
  int loaded = -1;
  do {
    const double begun = Time::realtimeSinceStartup();

    // The entry animation is the animator's default state, entered when the canvas turns on.
    canvas->SetActive(true);
    co_await Until([this] { return loadingScreenAnimator->GetNormalizedTime() > 1; });

    const double covered = Time::realtimeSinceStartup();
    // Asked again for another scene while loading: that one is loaded behind the same screen.
    do {
      loaded = wantedScene_;
      std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(loaded);
      // By reference: GCC 12 destroys a closure temporary in a co_await twice, and a copied
      // shared_ptr in it would be released twice. `load` lives in the routine's frame.
      co_await Until([&load] { return load->isDone(); });
    } while (wantedScene_ != loaded);
    const double done = Time::realtimeSinceStartup();

    placeHolder->SetActive(false);
    loadingScreenAnimator->SetTrigger(kExitTrigger);
    co_await Until([this] {
      return loadingScreenAnimator->IsInState(kExitState) && loadingScreenAnimator->GetNormalizedTime() > 1;
    });

    canvas->SetActive(false);
    // The start-up benchmark reads this line: the scene takes input from the next frame on.
    const double all = Time::realtimeSinceStartup() - begun;
    log::Info("scenes", "scene {} shown: {:.1f} ms in all, {:.1f} ms of loading animation", loaded, all * 1000,
              (all - (done - covered)) * 1000);
    // Asked for during the exit animation: once more, from the entry.
  } while (wantedScene_ != loaded);
}

// clang-format off
void GameSceneManager::Reflect(TypeBuilder<GameSceneManager>& t) {
  t.Field("canvas", &GameSceneManager::canvas).Required()
      .Field("placeHolder", &GameSceneManager::placeHolder).Required()
      .Field("loadingScreenAnimator", &GameSceneManager::loadingScreenAnimator).Required()
      .Operation("LoadMainMenu", &GameSceneManager::LoadMainMenu)
      .Operation("LoadGameplayScene", &GameSceneManager::LoadGameplayScene)
      .Operation("LoadSceneByIndex", &GameSceneManager::LoadSceneByIndex);
}
// clang-format on

ROLL_COMPONENT(GameSceneManager, roll::Component)

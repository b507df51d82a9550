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
  StartRoutine(LoadScene(std::exchange(sceneAfterBoot_, kMainMenuScene)));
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

void GameSceneManager::LoadMainMenu() { StartRoutine(LoadScene(kMainMenuScene)); }

void GameSceneManager::LoadGameplayScene() { StartRoutine(LoadScene(kGameplayScene)); }

void GameSceneManager::LoadSceneByIndex(int index) { StartRoutine(LoadScene(index)); }

int GameSceneManager::GetCurrentSceneIndex() const {
  Scene* active = SceneManager::GetActiveScene();
  return active ? active->buildIndex() : -1;
}

Routine GameSceneManager::LoadScene(int sceneIndex) {
  ++loadsUnderWay_;
  const double begun = Time::realtimeSinceStartup();

  // The entry animation is the animator's default state, entered when the canvas turns on.
  canvas->SetActive(true);
  co_await Until([this] { return loadingScreenAnimator->GetNormalizedTime() > 1; });

  const double covered = Time::realtimeSinceStartup();
  std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneIndex);
  // By reference: GCC 12 destroys a closure temporary in a co_await twice, and a copied
  // shared_ptr in it would be released twice. `load` lives in the routine's frame.
  co_await Until([&load] { return load->isDone(); });
  const double loaded = Time::realtimeSinceStartup();

  placeHolder->SetActive(false);
  loadingScreenAnimator->SetTrigger(kExitTrigger);
  co_await Until([this] {
    return loadingScreenAnimator->IsInState(kExitState) && loadingScreenAnimator->GetNormalizedTime() > 1;
  });

  canvas->SetActive(false);
  --loadsUnderWay_;
  // The start-up benchmark reads this line: the scene takes input from the next frame on.
  const double all = Time::realtimeSinceStartup() - begun;
  log::Info("scenes", "scene {} shown: {:.1f} ms in all, {:.1f} ms of loading animation", sceneIndex, all * 1000,
            (all - (loaded - covered)) * 1000);
}

void GameSceneManager::Reflect(TypeBuilder<GameSceneManager>& t) {
  t.Field("canvas", &GameSceneManager::canvas).Required()
      .Field("placeHolder", &GameSceneManager::placeHolder).Required()
      .Field("loadingScreenAnimator", &GameSceneManager::loadingScreenAnimator).Required()
      .Operation("LoadMainMenu", &GameSceneManager::LoadMainMenu)
      .Operation("LoadGameplayScene", &GameSceneManager::LoadGameplayScene)
      .Operation("LoadSceneByIndex", &GameSceneManager::LoadSceneByIndex);
}

ROLL_COMPONENT(GameSceneManager, roll::Component)

#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <vector>

namespace roll {
namespace {

SceneSource* gSource = nullptr;

struct PendingLoad {
  int buildIndex = -1;
  std::shared_ptr<AsyncOperation> operation;  // null for an immediate load
  Scene* built = nullptr;                     // an async load's scene, built but inert
};
std::vector<PendingLoad> gPending;
// Operations of loads that a newer one dropped; done once the newer one has replaced the scenes.
std::vector<std::shared_ptr<AsyncOperation>> gSuperseded;

Scene* Build(int buildIndex) {
  World& w = World::Get();
  Scene* scene = w.CreateScene(gSource->NameOf(buildIndex), gSource->PathOf(buildIndex), buildIndex);
  w.BeginConstruction(scene);
  try {
    gSource->Build(*scene, buildIndex);
  } catch (...) {
    // Ends the construction and unloads the half-built scene, so a failed build leaves neither
    // behind for the caller.
    w.EndConstruction();
    w.UnloadScene(scene);
    throw;
  }
  w.EndConstruction();
  return scene;
}

bool ValidIndex(int buildIndex) {
  if (!gSource) {
    log::Error("scene", "no scene source; cannot load scene {}", buildIndex);
    return false;
  }
  if (buildIndex < 0 || buildIndex >= gSource->sceneCount()) {
    log::Error("scene", "no scene with build index {} (there are {})", buildIndex, gSource->sceneCount());
    return false;
  }
  return true;
}

}  // namespace

void SceneManager::Finish(AsyncOperation& op, bool superseded) {
  op.progress_ = 1;
  op.done_ = true;
  op.superseded_ = superseded;
}

void SceneManager::FinishSuperseded() {
  std::vector<std::shared_ptr<AsyncOperation>> ended;
  ended.swap(gSuperseded);
  for (const auto& op : ended) Finish(*op, true);
}

void SceneManager::SetSource(SceneSource* source) { gSource = source; }
SceneSource* SceneManager::source() { return gSource; }
int SceneManager::sceneCountInBuildSettings() { return gSource ? gSource->sceneCount() : 0; }

void SceneManager::LoadScene(int buildIndex) {
  if (!ValidIndex(buildIndex)) return;
  gPending.push_back({buildIndex, nullptr, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (!ValidIndex(buildIndex)) {
    Finish(*op, false);
    return op;
  }
  gPending.push_back({buildIndex, op, nullptr});
  return op;
}

Scene* SceneManager::LoadSceneNow(int buildIndex) {
  if (!ValidIndex(buildIndex)) return nullptr;
  Scene* s = Build(buildIndex);
  World::Get().ReplaceScenesWith(s);
  return s;
}

Scene* SceneManager::GetActiveScene() { return World::Get().activeScene(); }
bool SceneManager::loadPending() { return !gPending.empty(); }

void SceneManager::ProcessPendingLoad() {
  if (gPending.empty()) return;
  // The newest request wins; older ones are dropped. Their operations end when the winner has
  // replaced the scenes, so that whoever waits on one goes on, into the scene that won.
  if (gPending.size() > 1) {
    for (std::size_t i = 0; i + 1 < gPending.size(); ++i) {
      if (gPending[i].built) World::Get().UnloadScene(gPending[i].built);
      if (gPending[i].operation) gSuperseded.push_back(gPending[i].operation);
    }
    gPending.erase(gPending.begin(), gPending.end() - 1);
  }
  PendingLoad& p = gPending.front();
  if (!p.operation) {
    Scene* s = Build(p.buildIndex);
    gPending.clear();
    World::Get().ReplaceScenesWith(s);
    FinishSuperseded();
    return;
  }
  if (!p.built) {
    p.built = Build(p.buildIndex);
    p.operation->progress_ = 0.9f;
    return;
  }
  if (!p.operation->allowSceneActivation) return;
  Scene* s = p.built;
  auto op = p.operation;
  gPending.clear();
  World::Get().ReplaceScenesWith(s);
  Finish(*op, false);
  FinishSuperseded();
}

void SceneManager::Reset() {
  for (auto& p : gPending)
    if (p.built) World::Get().UnloadScene(p.built);
  gPending.clear();
  gSuperseded.clear();
}

}  // namespace roll

#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace roll {

class Component;
class GameObject;
class Scene;
class Transform;

/// A routine in flight: its owner, its frames and what it waits for.
class RoutineTask {
public:
  std::uint64_t id = 0;
  Component* owner = nullptr;
  Routine root;
  std::coroutine_handle<> resumePoint;
  Wait wait{WaitKind::None};
  std::int64_t suspendFrame = 0;
  std::uint64_t suspendPass = 0;
  double target = 0;
  bool running = false;
  bool finished = false;
  bool stopped = false;
  bool retired = false;  // counted out of its owner's routines
};

/// The engine's run-time state: every game object, the per-hook passes, the routines, the
/// pending destroys and the loaded scenes. One per program; `Reset` empties it (tests).
class World {
public:
  static World& Get();

  /// Destroys every object and scene and forgets every routine (tests, shut-down).
  void Reset();

  const std::vector<GameObject*>& objects() const { return objects_; }

  GameObject* CreateGameObject(std::string name, Transform* parent);
  void Destroy(Object* obj);
  void DestroyNow(Object* obj);
  void DontDestroyOnLoad(GameObject* root);
  void FlushDestroys();

  /// Objects made between `BeginConstruction` and `EndConstruction` are inert until `Wake`
  /// runs their hooks; loaders use it so a whole tree is wired before anything wakes up.
  /// New roots made during the construction go to `target` (default: the active scene).
  void BeginConstruction(Scene* target = nullptr) {
    ++constructionDepth_;
    constructionTargets_.push_back(target);
  }
  void EndConstruction();
  void Wake(std::vector<GameObject*> roots);
  bool constructing() const { return constructionDepth_ > 0; }

  // Activation bookkeeping, called by GameObject, Component and Transform.
  void RefreshActive(GameObject* go);
  void OnComponentAdded(Component* c);
  void SetComponentEnabled(Component* c, bool enabled);

  // Frame passes.
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();

  // Routines.
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(Component* owner, RoutineHandle handle);
  void StopAllRoutines(Component* owner);
  void SuspendRoutine(RoutineTask* task, Wait wait, std::coroutine_handle<> at);
  void ResumeFixedStepRoutines();
  void ResumeFrameRoutines();
  void ResumeEndOfFrameRoutines();
  std::size_t routineCount() const;

  // Scenes.
  Scene* CreateScene(std::string name, std::string path, int buildIndex);
  Scene* activeScene() const { return activeScene_; }
  void SetActiveScene(Scene* s) { activeScene_ = s; }
  Scene* persistentScene();
  /// Destroys every object of the scene now and forgets the scene.
  void UnloadScene(Scene* scene);
  /// Makes a built scene the only loaded one beside the persistent scene: the others are
  /// unloaded (their objects get OnDisable and OnDestroy first), then it becomes active and
  /// its objects wake.
  void ReplaceScenesWith(Scene* scene);
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  void MoveRootToScene(GameObject* root, Scene* scene);
  void RemoveRoot(GameObject* root);
  void AddRoot(GameObject* root, Scene* scene);

private:
  enum Pass { kFixed, kUpdate, kLate, kPassCount };

  void Activate(GameObject* go);
  void Deactivate(GameObject* go);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void Register(Component* c, int pass);
  void Unregister(Component* c, int pass);
  void RunPass(int pass);
  void Compact(int pass);
  void DestroyGameObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void ReleaseGameObject(GameObject* go);
  void Resume(RoutineTask* task);
  template <class Eligible>
  void ResumeWhere(Eligible eligible);
  void CompactTasks();
  void Retire(RoutineTask* task);

  std::vector<GameObject*> objects_;  // owned; see ReleaseGameObject
  std::vector<Component*> passes_[kPassCount];
  bool passDirty_[kPassCount] = {};
  int passDepth_[kPassCount] = {};
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> pendingDestroys_;

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::uint64_t nextRoutineId_ = 1;
  std::uint64_t passSerial_ = 1;
  int taskPassDepth_ = 0;
  bool tasksDirty_ = false;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;
  int nextSceneHandle_ = 1;
  int constructionDepth_ = 0;
  std::vector<Scene*> constructionTargets_;
};

}  // namespace roll

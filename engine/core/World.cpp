#include "engine/core/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace roll {
namespace {

// Indexed by Pass, so the order must match that enum.
constexpr std::uint32_t kPassBits[] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};

}  // namespace

World& World::Get() {
  static World world;
  return world;
}

// Routines go first, because Retire writes to their owners, which must still exist. The lists are
// cleared last, since hooks run by the destruction can still add to them. The routine and scene
// counters run on, so old ids are not given out again.
void World::Reset() {
  for (auto& t : tasks_) {
    Retire(t.get());
    t->root = Routine();
  }
  tasks_.clear();
  while (!scenes_.empty()) UnloadScene(scenes_.back().get());
  // Objects not in any scene cannot exist, but be thorough.
  while (!objects_.empty()) DestroyGameObjectNow(objects_.back());
  for (auto& p : passes_) p.clear();
  pendingStarts_.clear();
  pendingDestroys_.clear();
  activeScene_ = nullptr;
  persistentScene_ = nullptr;
  constructionDepth_ = 0;
  constructionTargets_.clear();
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  auto* go = new GameObject(std::move(name));
  go->worldIndex_ = objects_.size();
  objects_.push_back(go);
  // An object made during construction stays inactive, whatever its parent's state, until Wake
  // clears this flag.
  go->constructing_ = constructionDepth_ > 0;
  auto transform = std::make_unique<Transform>();
  go->transform_ = transform.get();
  transform->gameObject_ = go;
  go->components_.push_back(std::move(transform));
  if (parent) {
    go->scene_ = parent->gameObject()->scene_;
    go->transform_->parent_ = parent;
    // A new transform starts out dirty and marked, so the parent's marks stay true without a
    // MarkDirty here.
    parent->children_.push_back(go->transform_);
  } else {
    Scene* target = constructionTargets_.empty() ? nullptr : constructionTargets_.back();
    if (!target) {
      if (!activeScene_) activeScene_ = CreateScene("Untitled", "", -1);
      target = activeScene_;
    }
    AddRoot(go, target);
  }
  RefreshActive(go);
  return go;
}

// Also writes the scene into every object of the tree. It does not take the root out of an earlier
// scene, and RemoveRoot finds that scene through scene_, so RemoveRoot has to run first.
void World::AddRoot(GameObject* root, Scene* scene) {
  scene->roots_.push_back(root);
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_ = scene;
    for (Transform* c : g->transform_->children_) stack.push_back(c->gameObject());
  }
}

void World::RemoveRoot(GameObject* root) {
  if (!root->scene_) return;
  auto& r = root->scene_->roots_;
  r.erase(std::remove(r.begin(), r.end(), root), r.end());
}

void World::MoveRootToScene(GameObject* root, Scene* scene) {
  RemoveRoot(root);
  AddRoot(root, scene);
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  GameObject* root = go->transform()->root()->gameObject();
  if (root != go)
    log::Warn("core", "DontDestroyOnLoad on '{}', which is not a root; keeping its root '{}'", go->name(),
              root->name());
  MoveRootToScene(root, persistentScene());
}

Scene* World::persistentScene() {
  if (!persistentScene_) persistentScene_ = CreateScene("DontDestroyOnLoad", "", -1);
  return persistentScene_;
}

Scene* World::CreateScene(std::string name, std::string path, int buildIndex) {
  // Scenes are held by pointer, so a Scene* stays valid when this vector grows.
  scenes_.push_back(std::make_unique<Scene>(nextSceneHandle_++, std::move(name), std::move(path), buildIndex));
  return scenes_.back().get();
}

void World::UnloadScene(Scene* scene) {
  // Roots may be re-rooted or destroyed by the hooks that run, so take them one at a time.
  while (!scene->roots_.empty()) DestroyGameObjectNow(scene->roots_.back());
  scene->loaded_ = false;
  // These pointers are dropped before the scene is freed; persistentScene() and CreateGameObject
  // make a new scene when they next need one.
  if (activeScene_ == scene) activeScene_ = nullptr;
  if (persistentScene_ == scene) persistentScene_ = nullptr;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
  if (it != scenes_.end()) scenes_.erase(it);
}

void World::ReplaceScenesWith(Scene* scene) {
  Scene* persistent = persistentScene();
  // Collected first because UnloadScene erases from scenes_.
  std::vector<Scene*> old;
  for (auto& s : scenes_)
    if (s.get() != scene && s.get() != persistent) old.push_back(s.get());
  for (Scene* s : old) UnloadScene(s);
  // The new scene is active before its objects wake, so roots their hooks create land in it.
  activeScene_ = scene;
  Wake(scene->GetRootGameObjects());
}

// Ends the innermost construction, whose target is on top of the stack. The objects stay inert
// until Wake is called.
void World::EndConstruction() {
  ROLL_ASSERT(constructionDepth_ > 0, "EndConstruction without BeginConstruction");
  --constructionDepth_;
  constructionTargets_.pop_back();
}

// Flags are cleared in all the trees before the first hook runs, so a hook in one tree can already
// activate objects in another. The list is taken by value because hooks may change the scene's
// roots.
void World::Wake(std::vector<GameObject*> roots) {
  for (GameObject* root : roots) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      g->constructing_ = false;
      for (Transform* c : g->transform_->children_) stack.push_back(c->gameObject());
    }
  }
  for (GameObject* root : roots) {
    if (Ref<GameObject>(root)) RefreshActive(root);
  }
}

// An object is active when its own switch is on, it is neither under construction nor being
// destroyed, and its parent is active. The parent's flag must therefore be up to date before its
// children are refreshed.
void World::RefreshActive(GameObject* go) {
  Transform* parent = go->transform_->parent_;
  bool should = go->activeSelf_ && !go->constructing_ && !go->destroying_ &&
                (!parent || parent->gameObject()->activeInHierarchy_);
  if (should == go->activeInHierarchy_) return;
  if (should)
    Activate(go);
  else
    Deactivate(go);
}

void World::Activate(GameObject* go) {
  Ref<GameObject> self(go);
  // Set before any hook, since the hooks, the loop checks and the children's RefreshActive all
  // read it.
  go->activeInHierarchy_ = true;
  ++GameObject::layerOrActiveChanges_;
  // Hooks may add components or children, or switch this object off again; re-check as we go.
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    if (!self || !go->activeInHierarchy_) return;
    Component* c = go->components_[i].get();
    if (c->destroying_) continue;
    Ref<Component> cref(c);
    // Awake runs once, even for a disabled component. It may enable or disable its own component,
    // so enabled_ and live_ are tested after it.
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (cref && c->enabled_ && go->activeInHierarchy_ && !c->live_) EnableComponent(c);
  }
  for (std::size_t i = 0; self && go->activeInHierarchy_ && i < go->transform_->children_.size(); ++i)
    RefreshActive(go->transform_->children_[i]->gameObject());
}

void World::Deactivate(GameObject* go) {
  Ref<GameObject> self(go);
  go->activeInHierarchy_ = false;
  ++GameObject::layerOrActiveChanges_;
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    if (!self || go->activeInHierarchy_) return;
    Component* c = go->components_[i].get();
    if (c->live_) DisableComponent(c);
    // Runs for disabled components too, since their routines can still be going.
    StopAllRoutines(c);
  }
  for (std::size_t i = 0; self && !go->activeInHierarchy_ && i < go->transform_->children_.size(); ++i)
    RefreshActive(go->transform_->children_[i]->gameObject());
}

void World::OnComponentAdded(Component* c) {
  GameObject* go = c->gameObject_;
  // On an inactive object awoken_ stays false, and Activate runs Awake later.
  if (!go->activeInHierarchy_) return;
  Ref<Component> cref(c);
  c->awoken_ = true;
  c->Awake();
  if (cref && c->enabled_ && go->activeInHierarchy_ && !c->live_) EnableComponent(c);
}

void World::SetComponentEnabled(Component* c, bool enabled) {
  if (c->enabled_ == enabled) return;
  // The choice is stored even while the object is inactive; Activate applies it later.
  c->enabled_ = enabled;
  if (!c->gameObject_->activeInHierarchy_ || c->destroying_) return;
  if (enabled && !c->live_) {
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->live_) EnableComponent(c);
  } else if (!enabled && c->live_) {
    DisableComponent(c);
  }
}

// Registration and queueing come before OnEnable, so that a component that disables itself there
// is properly taken out again by DisableComponent. Enabling twice before the first start queues it
// twice, which RunStarts tolerates.
void World::EnableComponent(Component* c) {
  c->live_ = true;
  for (int p = 0; p < kPassCount; ++p)
    if (c->hooks_ & kPassBits[p]) Register(c, p);
  if (!c->started_) pendingStarts_.emplace_back(c);
  c->OnEnable();
}

// Leaves the passes before OnDisable runs. Routines are not stopped here; Deactivate and the
// destroy functions do that themselves.
void World::DisableComponent(Component* c) {
  c->live_ = false;
  for (int p = 0; p < kPassCount; ++p)
    if (c->passIndex_[p] >= 0) Unregister(c, p);
  c->OnDisable();
}

void World::Register(Component* c, int pass) {
  c->passIndex_[pass] = static_cast<int>(passes_[pass].size());
  passes_[pass].push_back(c);
}

void World::Unregister(Component* c, int pass) {
  // The slot is emptied, not erased, so a pass walking the list keeps its positions. Compaction
  // waits until no pass of this kind is running.
  passes_[pass][static_cast<std::size_t>(c->passIndex_[pass])] = nullptr;
  c->passIndex_[pass] = -1;
  passDirty_[pass] = true;
  if (passDepth_[pass] == 0) Compact(pass);
}

// Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C], and C's index goes
// from 2 to 1.
void World::Compact(int pass) {
  if (!passDirty_[pass]) return;
  auto& list = passes_[pass];
  std::size_t out = 0;
  for (Component* c : list) {
    if (!c) continue;
    c->passIndex_[pass] = static_cast<int>(out);
    list[out++] = c;
  }
  list.resize(out);
  passDirty_[pass] = false;
}

void World::RunPass(int pass) {
  auto& list = passes_[pass];
  ++passDepth_[pass];
  // Components enabled during the pass are appended and wait for the next one (their Start
  // has not run yet anyway).
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_) continue;
    switch (pass) {
      case kFixed: c->FixedUpdate(); break;
      case kUpdate: c->Update(); break;
      default: c->LateUpdate(); break;
    }
  }
  --passDepth_[pass];
  if (passDepth_[pass] == 0) Compact(pass);
}

void World::RunStarts() {
  std::vector<Ref<Component>> due;
  // Starts queued by the hooks below go into the emptied list and wait for the next call.
  due.swap(pendingStarts_);
  for (auto& ref : due) {
    Component* c = ref.get();
    // A component disabled before its start-up point is queued again when it is enabled.
    if (!c || c->started_ || !c->live_) continue;
    // Set before Start, so a second queue entry cannot run it again, and set without a Start hook
    // too, because RunPass skips components that are not started.
    c->started_ = true;
    if (c->hooks_ & kHookStart) c->Start();
  }
}

void World::RunFixedUpdates() { RunPass(kFixed); }
void World::RunUpdates() { RunPass(kUpdate); }
void World::RunLateUpdates() { RunPass(kLate); }

void World::Destroy(Object* obj) {
  if (!obj) return;
  pendingDestroys_.emplace_back(obj);
}

void World::FlushDestroys() {
  // The size is read again each time, so destroys queued by hooks are handled in this same flush.
  // The Ref is copied because the vector may reallocate, and an object queued twice is already
  // gone the second time.
  for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
    Ref<Object> r = pendingDestroys_[i];
    if (Object* o = r.get()) DestroyNow(o);
  }
  pendingDestroys_.clear();
}

void World::DestroyNow(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyGameObjectNow(go);
  } else if (auto* t = dynamic_cast<Transform*>(obj)) {
    log::Warn("core", "a Transform cannot be destroyed on its own; destroy its game object '{}'",
              t->gameObject()->name());
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    DestroyComponentNow(c);
  } else {
    delete obj;
  }
}

void World::DestroyComponentNow(Component* c) {
  if (c->destroying_) return;
  // Stops a hook that destroys the same component from entering again.
  c->destroying_ = true;
  Ref<Component> cref(c);
  if (c->live_) DisableComponent(c);
  StopAllRoutines(c);
  // Only a component that had its Awake gets OnDestroy.
  if (c->awoken_) c->OnDestroy();
  if (!cref) return;
  StopAllRoutines(c);
  auto& list = c->gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
  ++GameObject::componentListChanges_;
}

// Works in steps: mark the tree, deactivate it, run OnDestroy, unlink the top, then free the
// objects. Hooks run in the middle steps, so the tree is held through Refs and objects that are
// already gone are skipped.
void World::DestroyGameObjectNow(GameObject* go) {
  if (go->destroying_) return;
  // Everything below goes: mark it first, so hooks running now see the whole tree as leaving.
  std::vector<GameObject*> tree{go};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    tree[i]->destroying_ = true;
    for (Transform* c : tree[i]->transform_->children_) tree.push_back(c->gameObject());
  }
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
  RefreshActive(go);  // OnDisable below, routines ended
  for (auto& r : refs) {
    if (GameObject* g = r.get()) {
      for (std::size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        StopAllRoutines(c);
        // Independent of the active state, so a component that woke once and was later switched
        // off still gets OnDestroy.
        if (c->awoken_ && !c->destroying_) {
          c->destroying_ = true;
          c->OnDestroy();
        }
      }
    }
  }
  if (!Ref<GameObject>(refs.front())) return;
  Transform* t = go->transform_;
  if (t->parent_) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->parent_ = nullptr;
  } else {
    RemoveRoot(go);
  }
  // Parents come before their children in the list, so going backwards frees children first. For P
  // with children A and B, and C under A, the list is P, A, B, C and the release order C, B, A, P.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it)
    if (GameObject* g = it->get()) ReleaseGameObject(g);
}

void World::ReleaseGameObject(GameObject* go) {
  // The passes and tasks hold raw component pointers, which must go before the delete.
  for (auto& c : go->components_) {
    for (int p = 0; p < kPassCount; ++p)
      if (c->passIndex_[p] >= 0) Unregister(c.get(), p);
    StopAllRoutines(c.get());
  }
  // Fills the gap with the last object: removing index 1 of 5 moves the object at 4 to 1 and
  // updates its worldIndex_. The order of objects_ is not kept.
  std::size_t i = go->worldIndex_;
  objects_[i] = objects_.back();
  objects_[i]->worldIndex_ = i;
  objects_.pop_back();
  delete go;
}

}  // namespace roll

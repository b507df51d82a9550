#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace roll {

class Scene;
class Transform;

/// A scene object: a transform, a list of components, a layer (0 to 31) and a tag.
/// The world owns every game object; hold one across frames through a `Ref`.
class GameObject final : public Object {
public:
  /// Makes a new active object under `parent`, or as a root of the active scene.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  int layer() const { return layer_; }
  void SetLayer(int layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activation runs creation and enable hooks below; deactivation runs `OnDisable` and ends
  /// the routines of every component below.
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::move(c), HookMaskOf<T>());
    return raw;
  }
  /// Adds a component made elsewhere (by the content loader); `hooks` is `HookMaskOf<T>()`.
  Component* AddComponent(std::unique_ptr<Component> component, std::uint32_t hooks);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// This object's component, else the nearest ancestor's (active objects only).
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  /// This object's component, else the first found depth-first among its descendants.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Counts every component added to or removed from any object, so that caches of what sits
  /// on objects can tell cheaply whether they are still good.
  static std::uint64_t componentListChanges() { return componentListChanges_; }
  /// Counts every change of any object's layer or of its being active in the hierarchy.
  static std::uint64_t layerOrActiveChanges() { return layerOrActiveChanges_; }

  /// The first active object with this tag, or null.
  static GameObject* FindWithTag(std::string_view tag);

private:
  friend class World;
  friend class Transform;
  GameObject(std::string name);

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  static inline std::uint64_t componentListChanges_ = 0;
  static inline std::uint64_t layerOrActiveChanges_ = 0;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool constructing_ = false;  // built by a loader; inert until the build finishes
  bool destroying_ = false;
  std::size_t worldIndex_ = 0;
};

/// Every enabled component of type T on active objects, in creation order of their objects.
template <class T>
std::vector<T*> FindObjectsOfType();
template <class T>
T* FindObjectOfType() {
  auto all = FindObjectsOfType<T>();
  return all.empty() ? nullptr : all.front();
}

}  // namespace roll

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace roll {

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (Transform* t = transform_; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* c = GetComponent<T>()) return c;
  for (int i = 0; i < transform_->childCount(); ++i)
    if (T* c = transform_->GetChild(i)->gameObject()->template GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (int i = 0; i < transform_->childCount(); ++i) {
    auto sub = transform_->GetChild(i)->gameObject()->template GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  for (GameObject* go : World::Get().objects()) {
    if (!go->activeInHierarchy()) continue;
    for (auto& c : go->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled()) out.push_back(t);
  }
  return out;
}

}  // namespace roll

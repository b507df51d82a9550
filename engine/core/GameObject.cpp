/*
 * Implements object creation, activation and component attachment, leaving the resulting hooks and
 * bookkeeping to the World. Static counters record changes for caches kept elsewhere.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"

namespace roll {

GameObject::GameObject(std::string name) { name_ = std::move(name); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::Get().CreateGameObject(std::move(name), parent);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::Warn("core", "layer {} of '{}' is outside 0 to 31; kept {}", layer, name_, layer_);
    return;
  }
  if (layer != layer_) ++layerOrActiveChanges_;
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // RefreshActive is given only the object, so the new flag has to be stored first.
  activeSelf_ = active;
  World::Get().RefreshActive(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, std::uint32_t hooks) {
  Component* c = component.get();
  // Owner and hook mask are set before OnComponentAdded, so the World gets a fully attached
  // component.
  c->gameObject_ = this;
  c->hooks_ = hooks;
  components_.push_back(std::move(component));
  ++componentListChanges_;
  World::Get().OnComponentAdded(c);
  return c;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : World::Get().objects())
    if (go->activeInHierarchy_ && go->tag_ == tag) return go;
  return nullptr;
}

}  // namespace roll

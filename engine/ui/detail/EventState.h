#pragma once

// Private to the UI layer: the event system's state and helpers, shared by its pointer routing
// (EventSystem.cpp) and its navigation (EventNavigation.cpp).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

#include <map>
#include <vector>

namespace roll::events {

struct Pointer {
  PointerEventData data;
  bool taken = false;
};

struct State {
  std::map<int, Pointer> pointers;
  Ref<GameObject> selected;
  bool taken = false;
  float dragThreshold = 10.0f;
  // Navigation without a pointer.
  bool shown = false;            // the selection came from navigation (or was set by code)
  bool wanted = false;           // a shown selection was lost: take the next one that can be reached
  Ref<GameObject> remembered;    // a shown selection that something was drawn over
  KeyCode held = KeyCode::None;  // the arrow that repeats while held
  float repeatAt = 0;
};

State& S();

template <class I>
bool Handles(const GameObject* go) {
  for (const auto& c : go->components())
    if (c->enabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

/// The hit object or its nearest active ancestor with an enabled handler of I.
template <class I>
GameObject* FindHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return nullptr;
    if (Handles<I>(o)) return o;
  }
  return nullptr;
}

/// Calls `f` on every enabled handler of I on `go`.
template <class I, class F>
void Execute(GameObject* go, F&& f) {
  if (!go || !go->activeInHierarchy()) return;
  // Snapshot: a handler may add or remove components.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : go->components())
    if (c->enabled() && dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
  for (auto& h : handlers)
    if (Component* c = h.get(); c && c->isActiveAndEnabled()) f(*dynamic_cast<I*>(c));
}

/// Makes `go` the selection (null: none); `shown` when it came from navigation or code.
void Select(GameObject* go, bool shown);
/// One move of navigation by `direction`, from the selection or to the first selectable.
void MoveSelection(Vector2 direction);
/// The frame's navigation: arrows, Tab, submit, and a lost selection taken up again.
void Navigation();

}  // namespace roll::events

/*
 * Builds a copy of a template, places its root, then wakes it. Both public overloads share one
 * path; null pointers mean the built position or rotation is kept.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/World.h"

namespace roll {
namespace {

GameObject* BuildAndWake(const ObjectTemplate& original, Transform* parent, const Vector3* position,
                         const Quaternion* rotation) {
  World& w = World::Get();
  w.BeginConstruction();
  GameObject* go = nullptr;
  try {
    go = original.Build(parent);
  } catch (...) {
    // Construction must be closed on the failing path too.
    w.EndConstruction();
    throw;
  }
  w.EndConstruction();
  if (!go) return nullptr;
  // Placing precedes Wake, so creation hooks already see the requested position and rotation.
  if (position) go->transform()->SetPosition(*position);
  if (rotation) go->transform()->SetRotation(*rotation);
  Ref<GameObject> ref(go);
  w.Wake({go});
  return ref.get();
}

}  // namespace

GameObject* Instantiate(const ObjectTemplate& original, Transform* parent) {
  return BuildAndWake(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const ObjectTemplate& original, Vector3 position, Quaternion rotation, Transform* parent) {
  return BuildAndWake(original, parent, &position, &rotation);
}

}  // namespace roll

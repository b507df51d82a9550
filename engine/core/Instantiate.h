#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace roll {

/// An object tree that can be built again and again: the content loader's templates.
class ObjectTemplate : public Object {
public:
  /// Creates a fresh copy of the tree under `parent` (null: a root of the active scene) and
  /// returns its root. Runs inside a construction, so nothing in it wakes up yet.
  virtual GameObject* Build(Transform* parent) const = 0;
};

/// Builds a copy of the template and runs the new objects' creation hooks before returning.
GameObject* Instantiate(const ObjectTemplate& original, Transform* parent = nullptr);
/// The same, with the root placed at a world position and rotation.
GameObject* Instantiate(const ObjectTemplate& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

/// The new root's component T (null when it has none).
template <class T>
T* Instantiate(const ObjectTemplate& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
  GameObject* go = Instantiate(original, position, rotation, parent);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace roll

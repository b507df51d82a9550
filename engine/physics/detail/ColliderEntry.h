#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace roll {
class Collider;
class GameObject;
class Transform;
}

namespace roll::phys {

struct BodyEntry;
struct ColliderEntry;

/// What a Bullet collision object's user pointer points to.
struct ObjectTag {
  enum class Kind {
    Body,       // a Rigidbody's solid colliders
    Triggers,   // a Rigidbody's trigger colliders, carried along with it
    Static,     // one collider without a body
  };
  Kind kind = Kind::Static;
  BodyEntry* body = nullptr;
  ColliderEntry* collider = nullptr;  // Static only
  /// The contact and trigger hooks of every collider behind the object (see
  /// `ColliderEntry::receiverHooks`), as of the two versions beside it.
  mutable std::uint32_t hooks = 0;
  mutable std::uint64_t hooksVersion = ~std::uint64_t(0);
  mutable std::uint64_t hooksLayout = ~std::uint64_t(0);
};

/// A collider while it is in the world: its Bullet shape and where it sits.
struct ColliderEntry {
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's, kept for the hot loops
  GameObject* gameObject = nullptr;
  /// Unique for the run; names the collider in touching pairs after the entry is gone.
  std::uint32_t id = 0;
  std::unique_ptr<btCollisionShape> shape;  // null for an empty mesh
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  bool isTrigger = false;
  int layer = 0;
  PhysicMaterial material;  // the collider's, read by every new contact
  float volume = 0;       // m³, for the body's centre of mass
  float innerRadius = 0;  // largest sphere inside the shape, for swept collision
  Vector3 scale = Vector3::one();  // lossy scale the shape was built with

  /// The body this collider is part of (null: static, with `object` in the world).
  BodyEntry* body = nullptr;
  /// Pose of the shape's centre relative to the body's object origin (attached colliders).
  Vector3 localPosition;
  Quaternion localRotation;

  std::unique_ptr<btCollisionObject> object;  // static colliders
  ObjectTag tag;
  bool inWorld = false;
  std::size_t index = 0;        // in the world's collider list
  std::size_t staticIndex = 0;  // in the world's static list, while static
  bool meshUnderBodyWarned = false;

  /// The contact and trigger hooks that components on the collider's object or its body's
  /// object override (enabled or not), as of `receiverVersion` of the component lists and
  /// with `receiverBody` as the body.
  std::uint32_t receiverHooks = 0;
  std::uint64_t receiverVersion = ~std::uint64_t(0);
  const BodyEntry* receiverBody = nullptr;
};

}  // namespace roll::phys

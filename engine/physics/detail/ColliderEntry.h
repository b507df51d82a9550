#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/detail/BulletHeap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace roll {
class Collider;
class Component;
class GameObject;
class Transform;
}  // namespace roll

namespace roll::phys {

struct BodyEntry;
struct ColliderEntry;

/// What a Bullet collision object's user pointer points to.
struct ObjectTag {
  enum class Kind {
    Body,      // a Rigidbody's solid colliders
    Triggers,  // a Rigidbody's trigger colliders, carried along with it
    Static,    // one collider without a body
  };
  Kind kind = Kind::Static;
  BodyEntry* body = nullptr;
  ColliderEntry* collider = nullptr;  // Static only
  /// The layers the collision hooks behind the object hear of (any of its colliders').
  std::uint32_t collisionHookLayers = 0;
};

/// A collider while it is in the world: its Bullet shape and where it sits.
struct ColliderEntry {
  static void* operator new(std::size_t size) { return BulletHeap::Allocate(size); }
  static void operator delete(void* p) { BulletHeap::Free(p); }

  // What the contact pass reads for every contact point comes first.
  Collider* collider = nullptr;
  /// The body this collider is part of (null: static, with `object` in the world).
  BodyEntry* body = nullptr;
  Transform* transform = nullptr;  // the collider's, kept for the hot loops
  GameObject* gameObject = nullptr;
  /// Unique for the run; names the collider in touching pairs after the entry is gone.
  std::uint32_t id = 0;
  int layer = 0;
  bool isTrigger = false;
  bool inWorld = false;
  bool meshUnderBodyWarned = false;
  /// The contact and trigger hooks that components on the collider's object or its body's
  /// object override (enabled or not), brought up to date before each contact pass.
  std::uint32_t receiverHooks = 0;
  std::unique_ptr<btCollisionShape> shape;  // null for an empty mesh
  /// Those components with their hooks, in the order the hooks reach them (the collider's
  /// object first), as of the same moment.
  struct Receiver {
    Component* component;
    std::uint32_t hooks;
    std::uint32_t collisionLayers;  // the component's collision hook layers
  };
  std::vector<Receiver> receivers;
  /// The layers some receiver's collision hooks hear of, and whether some receiver with
  /// collision hooks hears of fewer than all.
  std::uint32_t collisionHookLayers = 0;
  bool collisionHooksLimited = false;

  PhysicMaterial material;         // the collider's, read by every new contact
  float volume = 0;                // m³, for the body's centre of mass
  float innerRadius = 0;           // largest sphere inside the shape, for swept collision
  Vector3 scale = Vector3::one();  // lossy scale the shape was built with
  /// Pose of the shape's centre relative to the body's object origin (attached colliders).
  Vector3 localPosition;
  Quaternion localRotation;

  std::unique_ptr<btCollisionObject> object;  // static colliders
  ObjectTag tag;
  std::size_t index = 0;        // in the world's collider list
  std::size_t staticIndex = 0;  // in the world's static list, while static
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
};

}  // namespace roll::phys

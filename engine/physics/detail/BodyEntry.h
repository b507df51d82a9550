#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/detail/BulletHeap.h"
#include "engine/physics/detail/ColliderEntry.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btDefaultMotionState.h>

#include <memory>
#include <vector>

namespace roll {
class Rigidbody;
class GameObject;
class Transform;
}  // namespace roll

namespace roll::phys {

/// A Rigidbody's simulation state. Made with the component; in the world while the
/// component is known (awake, not destroyed) and its object active.
///
/// Bullet places a body at its centre of mass: the Bullet transform is the object origin's
/// pose times a shift by `com`, and the shapes sit relative to the centre of mass.
struct BodyEntry {
  explicit BodyEntry(Rigidbody* owner);
  ~BodyEntry();
  // Bodies' records lie side by side, in the order they are made, for the passes over all.
  static void* operator new(std::size_t size) { return BulletHeap::Allocate(size); }
  static void operator delete(void* p) { BulletHeap::Free(p); }

  // The fields every step reads come first, so that a body's step bookkeeping touches few
  // cache lines.
  Rigidbody* rb;
  std::unique_ptr<btRigidBody> body;
  Transform* transform = nullptr;  // the body's, set once it is known
  GameObject* gameObject = nullptr;
  std::unique_ptr<btCollisionObject> triggers;
  Vector3 com;
  float maxAngularVelocity = 50;  // the component's, copied for the step
  bool known = false;
  bool inWorld = false;
  bool wasKinematic = false;     // as it was when last put into the world
  bool interpolate = false;      // the component's interpolation is Interpolate
  bool collidersOnBody = false;  // every collider sits on the body's own transform
  bool writeBack = false;        // a kinematic body moved by the step writes its pose back
  bool activeBeforeStep = false;
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  bool hasStepPoses = false;
  bool showsBlend = false;
  bool shapesStale = false;     // a collider left without a rebuild; rebuilt at the next sync
  bool restoreToWorld = false;  // was in the world when its shapes were released
  bool comSet = false;
  bool hasSolid = false;
  int serial;     // unique per body, for the pair filter
  int layer = 0;  // the body's object's, the layer its contacts report
  Vector3 velocityBeforeStep;

  // Pending for the next step (the moves only read when asked for).
  Vector3 force;
  Vector3 torque;
  Vector3 deltaV;
  Vector3 deltaW;

  // Drawing between steps (interpolation on): the world poses after the last two steps, the
  // local pose the last step left, and the local pose of the blend shown since, if any.
  Vector3 previousPosition;
  Quaternion previousRotation;
  Vector3 stepPosition;
  Quaternion stepRotation;
  Vector3 stepLocalPosition;
  Quaternion stepLocalRotation;
  Vector3 shownLocalPosition;
  Quaternion shownLocalRotation;

  Vector3 movePosition;
  Quaternion moveRotation;

  std::vector<ColliderEntry*> colliders;      // solid and trigger ones
  std::unique_ptr<btCompoundShape> compound;  // when the shape is more than one plain collider
  std::unique_ptr<btCompoundShape> triggerShape;
  ObjectTag tag;
  ObjectTag triggerTag;
  Vector3 unitInertia = Vector3(0.1f, 0.1f, 0.1f);  // inertia per kg, about the centre of mass
  float innerRadius = 0;
  std::uint32_t solidLayers = 0;    // layer bits of the solid colliders
  std::uint32_t triggerLayers = 0;  // and of the trigger ones
  std::size_t index = 0;            // in the world's body list
  btDefaultMotionState motion;

  /// The Bullet transform for an origin pose, and back.
  btTransform CenterTransform(Vector3 position, Quaternion rotation) const;
  void OriginPose(const btTransform& center, Vector3& position, Quaternion& rotation) const;
};

}  // namespace roll::phys

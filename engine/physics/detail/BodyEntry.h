#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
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
}

namespace roll::phys {

/// A Rigidbody's simulation state. Made with the component; in the world while the
/// component is known (awake, not destroyed) and its object active.
///
/// Bullet places a body at its centre of mass: the Bullet transform is the object origin's
/// pose times a shift by `com`, and the shapes sit relative to the centre of mass.
struct BodyEntry {
  explicit BodyEntry(Rigidbody* owner);
  ~BodyEntry();

  Rigidbody* rb;
  int serial;                      // unique per body, for the pair filter
  Transform* transform = nullptr;  // the body's, set once it is known
  GameObject* gameObject = nullptr;
  btDefaultMotionState motion;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // when the shape is more than one plain collider
  std::unique_ptr<btCollisionObject> triggers;
  std::unique_ptr<btCompoundShape> triggerShape;
  ObjectTag tag;
  ObjectTag triggerTag;
  std::vector<ColliderEntry*> colliders;  // solid and trigger ones

  Vector3 com;
  bool comSet = false;
  Vector3 unitInertia = Vector3(0.1f, 0.1f, 0.1f);  // inertia per kg, about the centre of mass
  float innerRadius = 0;
  bool hasSolid = false;
  float maxAngularVelocity = 50;  // the component's, copied for the step
  std::uint32_t solidLayers = 0;    // layer bits of the solid colliders
  std::uint32_t triggerLayers = 0;  // and of the trigger ones

  bool known = false;
  bool shapesStale = false;     // a collider left without a rebuild; rebuilt at the next sync
  bool restoreToWorld = false;  // was in the world when its shapes were released
  bool inWorld = false;
  bool wasKinematic = false;  // as it was when last put into the world
  std::size_t index = 0;      // in the world's body list

  // Pending for the next step.
  Vector3 force;
  Vector3 torque;
  Vector3 deltaV;
  Vector3 deltaW;
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vector3 movePosition;
  Quaternion moveRotation;
  bool writeBack = false;  // a kinematic body moved by the step writes its pose back

  bool activeBeforeStep = false;
  Vector3 velocityBeforeStep;

  // Drawing between steps (interpolation on): the world poses after the last two steps, the
  // local pose the last step left, and the local pose of the blend shown since, if any.
  bool hasStepPoses = false;
  bool showsBlend = false;
  Vector3 previousPosition;
  Quaternion previousRotation;
  Vector3 stepPosition;
  Quaternion stepRotation;
  Vector3 stepLocalPosition;
  Quaternion stepLocalRotation;
  Vector3 shownLocalPosition;
  Quaternion shownLocalRotation;

  /// The Bullet transform for an origin pose, and back.
  btTransform CenterTransform(Vector3 position, Quaternion rotation) const;
  void OriginPose(const btTransform& center, Vector3& position, Quaternion& rotation) const;
};

}  // namespace roll::phys

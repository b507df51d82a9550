#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <optional>

namespace roll {

namespace phys {
struct BodyEntry;
class PhysicsWorld;
}  // namespace phys

/// How `AddForce`/`AddTorque` change the velocity at the next physics step, with dt the fixed
/// step and m the mass: Force Δv = F·dt/m, Acceleration Δv = F·dt, Impulse Δv = F/m,
/// VelocityChange Δv = F (torques alike, with the inertia in place of the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// The continuous modes sweep the body between steps so that it cannot pass through thin
/// colliders at speed.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

/// Accepted for content; poses are always those of the last step.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

/// Axes a body may not move along or turn about (world axes); flags, combined with `|`.
enum RigidbodyConstraints : int {
  kConstraintsNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// A simulated body. The colliders on its object and on the objects below it (down to another
/// body) form its shape. A disabled Rigidbody keeps simulating; deactivating its object takes
/// the body out of the world.
///
/// Timing: forces accumulate and act at the next physics step; `SetVelocity`,
/// `SetPosition`/`SetRotation` (teleports) act at once; `MovePosition`/`MoveRotation` act
/// during the next step.
class Rigidbody final : public Component {
public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  /// Kilograms; values below 1e-7 are raised to it.
  void SetMass(float mass);
  /// Linear damping per second: each step divides the velocity by 1 + drag·dt.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  /// A kinematic body is moved only by code (transform, `MovePosition`); forces, gravity and
  /// contacts leave it be, and it pushes the dynamic bodies it moves into.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  /// rad/s; the spin is capped to it after each step.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  RigidbodyConstraints constraints() const { return static_cast<RigidbodyConstraints>(constraints_); }
  void SetConstraints(int constraints);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation mode);
  /// With false the body never falls asleep (racers).
  bool sleepingEnabled() const { return sleepingEnabled_; }
  void SetSleepingEnabled(bool enabled);

  /// m/s, world space.
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  /// rad/s about world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  /// The velocity of the body's material at a world point.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// A force given in the body's local axes.
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// A force applied at a world point: pushes and turns the body.
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  /// Moves a kinematic body to `position` during the next step (bodies in the way are pushed);
  /// a dynamic body is placed there at the next step.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);
  /// The pose handed to `MovePosition` / `MoveRotation` for the coming step, if any. Until that
  /// step runs, `position()` and `rotation()` still report the last step's pose.
  std::optional<Vector3> pendingMovePosition() const;
  std::optional<Quaternion> pendingMoveRotation() const;

  /// The pose of the body's object origin in the world, as the simulation has it.
  Vector3 position() const;
  Quaternion rotation() const;
  /// Teleports the body (and its transform) at once.
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);

  /// In the body's local space (its position and rotation, not its scale). Computed from the
  /// colliders until set; once set, kept.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(Vector3 localCenter);
  /// Goes back to the centre computed from the colliders.
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  void WakeUp();
  /// Stops the body and puts it to sleep until something touches or wakes it.
  void Sleep();
  bool IsSleeping() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("interpolation", &Rigidbody::interpolation_)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
        .Field("sleepingEnabled", &Rigidbody::sleepingEnabled_);
  }

private:
  friend class phys::PhysicsWorld;
  void Configure();

  std::unique_ptr<phys::BodyEntry> entry_;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
  int constraints_ = kConstraintsNone;
  float maxAngularVelocity_ = 50;
  bool sleepingEnabled_ = true;
};

}  // namespace roll

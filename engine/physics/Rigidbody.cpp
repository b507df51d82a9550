#include "engine/physics/Rigidbody.h"

#include "engine/content/Reflection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>

namespace roll {

using phys::FromBt;
using phys::PhysicsWorld;
using phys::ToBt;

Rigidbody::Rigidbody() : entry_(std::make_unique<phys::BodyEntry>(this)) {}

Rigidbody::~Rigidbody() {
  // Runs before the members are destroyed, so entry_ is still alive while the world lets go of it.
  if (entry_->known) PhysicsWorld::Get().RemoveBody(*this, true);
}

void Rigidbody::Awake() { PhysicsWorld::Get().AddBody(*this); }
// A disabled body keeps simulating; only leaving the active hierarchy takes it out.
void Rigidbody::OnEnable() { PhysicsWorld::Get().RefreshBody(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RefreshBody(*this); }
void Rigidbody::OnDestroy() { PhysicsWorld::Get().RemoveBody(*this); }

// Only the entry is passed on, so a setter must store its new value in the member before calling
// this.
void Rigidbody::Configure() { PhysicsWorld::Get().ConfigureBody(*entry_); }

void Rigidbody::SetMass(float mass) {
  mass_ = std::max(mass, 1e-7f);
  Configure();
}
void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  Configure();
}
void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  Configure();
}
void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  Configure();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  Configure();
}
void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
  entry_->maxAngularVelocity = maxAngularVelocity_;
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetectionMode_ = mode;
  Configure();
}
void Rigidbody::SetConstraints(int constraints) {
  constraints_ = constraints;
  Configure();
}
void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) {
  interpolation_ = mode;
  // Extrapolate leaves the flag false, just as None does.
  entry_->interpolate = mode == RigidbodyInterpolation::Interpolate;
}
void Rigidbody::SetSleepingEnabled(bool enabled) {
  sleepingEnabled_ = enabled;
  Configure();
}

// Reads the live Bullet value: forces still queued in entry_ do not show in it. entry_->body must
// exist.
Vector3 Rigidbody::velocity() const { return FromBt(entry_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 v) {
  if (isKinematic_) return;
  entry_->body->setLinearVelocity(ToBt(v));
  // A sleeping body would not move with its new velocity, so it is woken; setting zero leaves it
  // asleep.
  if (v.sqrMagnitude() > 0) entry_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(entry_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (isKinematic_) return;
  float cap = maxAngularVelocity_;
  // Shortens the spin but keeps its axis: with a cap of 50, (0, 60, 0) becomes (0, 50, 0).
  if (w.sqrMagnitude() > cap * cap) w = w.normalized() * cap;
  entry_->body->setAngularVelocity(ToBt(w));
  if (w.sqrMagnitude() > 0) entry_->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  const btRigidBody& b = *entry_->body;
  // Bullet wants the offset from the centre of mass in world axes, and returns v + ω × offset.
  // With v = (1, 0, 0), ω = (0, 2, 0) and offset (0, 0, 3) the result is (7, 0, 0).
  return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  phys::BodyEntry& b = *entry_;
  // Reflect exposes mass_ itself, so a value set that way has skipped the clamp in SetMass; this
  // one keeps the impulse division away from zero.
  const float m = std::max(mass_, 1e-7f);
  // Modes that act over time add to force, instant ones to deltaV. For mass 2 and an input of 10,
  // Force adds 10 and Acceleration 20 to force, while Impulse adds 5 and VelocityChange 10 to
  // deltaV.
  switch (mode) {
    case ForceMode::Force: b.force += force; break;
    case ForceMode::Acceleration: b.force += force * m; break;
    case ForceMode::Impulse: b.deltaV += force / m; break;
    case ForceMode::VelocityChange: b.deltaV += force; break;
  }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm starts at the centre of mass, so a force through it causes no turn. A force (0,
  // 0, 10) applied 2 along x from it gives the torque (0, -20, 0).
  AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  phys::BodyEntry& b = *entry_;
  const btRigidBody& body = *b.body;
  switch (mode) {
    case ForceMode::Force: b.torque += torque; break;
    // Turned into a change of spin right here, which avoids needing the inertia: 10 rad/s² over a
    // 0.02 s step adds 0.2 rad/s.
    case ForceMode::Acceleration: b.deltaW += torque * Time::fixedDeltaTime(); break;
    case ForceMode::Impulse: {
      // I⁻¹ in world axes from the body's current rotation.
      const btMatrix3x3 r = body.getWorldTransform().getBasis();
      // The product takes the torque into the body's axes, scales each axis by its inverse inertia
      // and turns the result back to world axes. An axis with inverse inertia 0.5 turns an impulse
      // of 4 into 2 rad/s.
      b.deltaW += FromBt(r.scaled(body.getInvInertiaDiagLocal()) * r.transpose() * ToBt(torque));
      break;
    }
    case ForceMode::VelocityChange: b.deltaW += torque; break;
  }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::MovePosition(Vector3 position) {
  entry_->movePosition = position;
  // Position and rotation have separate flags, so either can be requested alone; a second call
  // before the step replaces the first.
  entry_->hasMovePosition = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
  entry_->moveRotation = rotation.normalized();
  entry_->hasMoveRotation = true;
}

std::optional<Vector3> Rigidbody::pendingMovePosition() const {
  if (!entry_->hasMovePosition) return std::nullopt;
  return entry_->movePosition;
}

std::optional<Quaternion> Rigidbody::pendingMoveRotation() const {
  if (!entry_->hasMoveRotation) return std::nullopt;
  return entry_->moveRotation;
}

Vector3 Rigidbody::position() const {
  Vector3 p;
  Quaternion q;
  PhysicsWorld::Get().BodyPose(*entry_, p, q);
  return p;
}

Quaternion Rigidbody::rotation() const {
  Vector3 p;
  Quaternion q;
  PhysicsWorld::Get().BodyPose(*entry_, p, q);
  return q;
}

void Rigidbody::SetPosition(Vector3 position) {
  // Teleport takes a whole pose, so the current rotation is read first and passed back unchanged.
  Quaternion q = rotation();
  PhysicsWorld::Get().Teleport(*entry_, position, q);
  // The transform follows now rather than after the next step.
  Transform* t = transform();
  t->SetPosition(position);
  // Must come after SetPosition: the body already has this pose, so the write should not count as
  // an outside transform edit.
  t->SetHasChanged(false);
}

void Rigidbody::SetRotation(Quaternion rotation) {
  Vector3 p = position();
  PhysicsWorld::Get().Teleport(*entry_, p, rotation.normalized());
  Transform* t = transform();
  t->SetRotation(rotation);
  t->SetHasChanged(false);
}

Vector3 Rigidbody::centerOfMass() const { return entry_->com; }

void Rigidbody::SetCenterOfMass(Vector3 localCenter) {
  PhysicsWorld::Get().SetCenterOfMass(*entry_, true, localCenter);
}

void Rigidbody::ResetCenterOfMass() { PhysicsWorld::Get().SetCenterOfMass(*entry_, false, Vector3()); }

// Bullet places a body by its centre of mass, so this can differ from position(), which is the
// object's origin.
Vector3 Rigidbody::worldCenterOfMass() const { return FromBt(entry_->body->getCenterOfMassPosition()); }

void Rigidbody::WakeUp() {
  if (!isKinematic_) entry_->body->activate(true);
}

void Rigidbody::Sleep() {
  // With sleeping turned off the call does nothing at all; the velocities are kept too.
  if (isKinematic_ || !sleepingEnabled_) return;
  btRigidBody& b = *entry_->body;
  // Cleared so that the body does not resume its old motion when it wakes.
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setActivationState(ISLAND_SLEEPING);
}

// A body that Bullet has only marked as ready to sleep still counts as awake.
bool Rigidbody::IsSleeping() const { return entry_->body->getActivationState() == ISLAND_SLEEPING; }

}  // namespace roll

ROLL_COMPONENT(roll::Rigidbody, roll::Component)
ROLL_ENUM(roll::ForceMode, {{"Force", roll::ForceMode::Force},
                            {"Acceleration", roll::ForceMode::Acceleration},
                            {"Impulse", roll::ForceMode::Impulse},
                            {"VelocityChange", roll::ForceMode::VelocityChange}})
ROLL_ENUM(roll::CollisionDetectionMode,
          {{"Discrete", roll::CollisionDetectionMode::Discrete},
           {"Continuous", roll::CollisionDetectionMode::Continuous},
           {"ContinuousDynamic", roll::CollisionDetectionMode::ContinuousDynamic},
           {"ContinuousSpeculative", roll::CollisionDetectionMode::ContinuousSpeculative}})
ROLL_ENUM(roll::RigidbodyInterpolation, {{"None", roll::RigidbodyInterpolation::None},
                                         {"Interpolate", roll::RigidbodyInterpolation::Interpolate},
                                         {"Extrapolate", roll::RigidbodyInterpolation::Extrapolate}})

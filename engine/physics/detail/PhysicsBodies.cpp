#include "engine/physics/detail/PhysicsWorld.h"

// Bodies: adding, rebuilding and configuring rigid bodies from their colliders.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletHeap.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ShapeFactory.h"
#include "engine/physics/detail/WorldHelpers.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace roll::phys {

using namespace flags;
using namespace world;

BodyEntry::BodyEntry(Rigidbody* owner) : rb(owner) {
  static int serials = 0;
  serial = serials++;
  btRigidBody::btRigidBodyConstructionInfo info(1, &motion, &PlaceholderShape(), btVector3(0.1f, 0.1f, 0.1f));
  BulletHeap::Scope heap;
  body = std::make_unique<btRigidBody>(info);
  tag.kind = ObjectTag::Kind::Body;
  tag.body = this;
  triggerTag.kind = ObjectTag::Kind::Triggers;
  triggerTag.body = this;
  body->setUserPointer(&tag);
}

BodyEntry::~BodyEntry() = default;

btTransform BodyEntry::CenterTransform(Vector3 position, Quaternion rotation) const {
  return ToBt(position + rotation * com, rotation);
}

void BodyEntry::OriginPose(const btTransform& center, Vector3& position, Quaternion& rotation) const {
  rotation = FromBt(center.getRotation());
  position = FromBt(center.getOrigin());
  if (com.x != 0 || com.y != 0 || com.z != 0) position -= rotation * com;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  BodyEntry& b = *rb.entry_;
  if (b.known) return;
  StartOverWhenEmpty();
  worldUsed_ = true;
  b.known = true;
  b.transform = rb.transform();
  b.gameObject = rb.gameObject();
  b.layer = b.gameObject->layer();
  b.index = bodies_.size();
  bodies_.push_back(&b);
  Transform* t = b.transform;
  Teleport(b, t->position(), t->rotation());
  ConfigureBody(b);
  // Colliders already in the world below this body now belong to it.
  std::vector<BodyEntry*> touched{&b};
  for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(true)) {
    ColliderEntry* e = c->entry_;
    if (!e || FindBody(*c) != &rb || e->body == &b) continue;
    if (e->body) {
      ReleaseShapes(*e->body);
      touched.push_back(e->body);
    }
    Detach(*e);
    Attach(*e);
  }
  for (BodyEntry* tb : touched) RebuildBody(*tb);
  RefreshBody(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb, bool quiet) {
  BodyEntry& b = *rb.entry_;
  if (!b.known) return;
  b.known = false;
  ReleaseShapes(b);
  SwapRemove(bodies_, &b, &BodyEntry::index);
  std::vector<ColliderEntry*> orphans;
  orphans.swap(b.colliders);
  for (ColliderEntry* e : orphans) {
    e->body = nullptr;
    if (quiet) {
      // Inside a destructor the hierarchy may be half gone: find the new owner at the next sync.
      orphans_.push_back(e);
    } else {
      Attach(*e);
      if (e->body) RebuildBody(*e->body);
    }
  }
}

void PhysicsWorld::RefreshBody(Rigidbody& rb) {
  BodyEntry& b = *rb.entry_;
  bool want = b.known && rb.gameObject()->activeInHierarchy();
  if (want == b.inWorld) return;
  if (want) {
    // It may have moved while out of the world.
    Transform* t = rb.transform();
    Teleport(b, t->position(), t->rotation());
    PutBodyInWorld(b);
  } else {
    TakeBodyOutOfWorld(b);
  }
}

void PhysicsWorld::PutBodyInWorld(BodyEntry& b) {
  if (b.inWorld) return;
  BulletHeap::Scope heap;
  world_->addRigidBody(b.body.get(), static_cast<int>(b.solidLayers), FilterMask(b.solidLayers));
  b.inWorld = true;
  // Adding resets the activation of bodies without mass (kinematic ones).
  SetActivation(b);
  if (b.triggers) {
    world_->addCollisionObject(b.triggers.get(), static_cast<int>(b.triggerLayers), FilterMask(b.triggerLayers));
    b.triggers->forceActivationState(DISABLE_DEACTIVATION);
    PlaceTriggers(b, b.body->getWorldTransform());
  }
}

void PhysicsWorld::TakeBodyOutOfWorld(BodyEntry& b) {
  if (!b.inWorld) return;
  WakeTouching(b.body.get());
  if (b.triggers) world_->removeCollisionObject(b.triggers.get());
  world_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::SetActivation(BodyEntry& b) {
  if (b.wasKinematic || !b.rb->sleepingEnabled())
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  else if (b.body->getActivationState() == DISABLE_DEACTIVATION || b.body->getActivationState() == ISLAND_SLEEPING)
    b.body->forceActivationState(ACTIVE_TAG);
}

void PhysicsWorld::ReleaseShapes(BodyEntry& b) {
  bool was = b.inWorld;
  TakeBodyOutOfWorld(b);
  b.body->setCollisionShape(&PlaceholderShape());
  b.compound.reset();
  if (b.triggers) b.triggers->setCollisionShape(&PlaceholderShape());
  b.triggerShape.reset();
  b.hasSolid = false;
  b.shapesStale = true;
  b.restoreToWorld = b.restoreToWorld || was;
}

void PhysicsWorld::ComputePlacement(const BodyEntry& b, const ColliderEntry& e, Vector3& position,
                                    Quaternion& rotation) const {
  Transform* bt = b.transform;
  Transform* ct = e.transform;
  Vector3 center = Vector3::Scale(e.collider->center(), e.scale);
  if (ct == bt) {
    position = center;
    rotation = Quaternion::identity();
    return;
  }
  Quaternion inv = Quaternion::Inverse(bt->rotation());
  Quaternion cr = ct->rotation();
  position = inv * (ct->position() + cr * center - bt->position());
  rotation = (inv * cr).normalized();
}

void PhysicsWorld::RebuildBody(BodyEntry& b) {
  ++layoutVersion_;
  BulletHeap::Scope heap;
  Vector3 pos;
  Quaternion rot;
  BodyPose(b, pos, rot);
  ReleaseShapes(b);
  b.shapesStale = false;

  float volume = 0;
  Vector3 weighted;
  b.innerRadius = 0;
  b.solidLayers = b.triggerLayers = 0;
  int solids = 0, triggers = 0;
  ColliderEntry* single = nullptr;
  b.collidersOnBody = true;
  for (ColliderEntry* e : b.colliders) {
    if (e->transform != b.transform) b.collidersOnBody = false;
    ComputePlacement(b, *e, e->localPosition, e->localRotation);
    if (!e->shape) continue;
    if (e->isTrigger) {
      ++triggers;
      b.triggerLayers |= 1u << (e->layer & 31);
      continue;
    }
    ++solids;
    single = e;
    b.solidLayers |= 1u << (e->layer & 31);
    volume += e->volume;
    weighted += e->localPosition * e->volume;
    b.innerRadius = solids == 1 ? e->innerRadius : std::min(b.innerRadius, e->innerRadius);
  }
  if (!b.comSet) b.com = volume > 0 ? weighted / volume : (single ? single->localPosition : Vector3());
  b.hasSolid = solids > 0;

  auto childTransform = [&](const ColliderEntry& e) { return ToBt(e.localPosition - b.com, e.localRotation); };
  btCollisionShape* shape = &PlaceholderShape();
  if (solids == 1 && Near(single->localRotation, Quaternion::identity()) && Near(single->localPosition, b.com)) {
    // One plain collider at the centre of mass: no compound needed.
    shape = single->shape.get();
  } else if (solids > 0) {
    b.compound = std::make_unique<btCompoundShape>(true, solids);
    for (ColliderEntry* e : b.colliders)
      if (e->shape && !e->isTrigger) b.compound->addChildShape(childTransform(*e), e->shape.get());
    shape = b.compound.get();
  }
  b.body->setCollisionShape(shape);
  if (b.hasSolid) {
    btVector3 inertia;
    shape->calculateLocalInertia(1, inertia);
    b.unitInertia = FromBt(inertia);
  } else {
    b.unitInertia = Vector3(0.1f, 0.1f, 0.1f);
  }

  if (triggers > 0) {
    b.triggerShape = std::make_unique<btCompoundShape>(true, triggers);
    for (ColliderEntry* e : b.colliders)
      if (e->shape && e->isTrigger) b.triggerShape->addChildShape(childTransform(*e), e->shape.get());
    if (!b.triggers) {
      b.triggers = std::make_unique<btCollisionObject>();
      b.triggers->setUserPointer(&b.triggerTag);
      b.triggers->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    b.triggers->setCollisionShape(b.triggerShape.get());
  } else {
    b.triggers.reset();
  }

  btTransform center = b.CenterTransform(pos, rot);
  b.body->setWorldTransform(center);
  b.body->setInterpolationWorldTransform(center);
  b.motion.setWorldTransform(center);
  ConfigureBody(b);
  bool restore = b.restoreToWorld;
  b.restoreToWorld = false;
  if (!b.known || !b.rb->gameObject()->activeInHierarchy()) return;
  if (restore)
    PutBodyInWorld(b);
  else
    RefreshBody(*b.rb);  // a collider came back on a reactivated body whose component is disabled
}

void PhysicsWorld::ConfigureBody(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const bool kinematic = rb.isKinematic_;
  const bool switching = kinematic != b.wasKinematic;
  const bool readd = switching && b.inWorld;
  if (switching) {
    // A kinematic body starts from its motion state: give it the pose the body has now.
    b.motion.setWorldTransform(body.getWorldTransform());
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  if (readd) TakeBodyOutOfWorld(b);

  int flags = body.getCollisionFlags();
  if (kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    float mass = std::max(rb.mass_, 1e-7f);
    body.setMassProps(mass, ToBt(b.unitInertia * mass));
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  b.wasKinematic = kinematic;
  // Only a kinematic body reads its pose from the motion state; dynamic poses are read from the
  // body after the step, which spares Bullet a motion-state update per body and step.
  b.motion.setWorldTransform(body.getWorldTransform());
  body.setMotionState(kinematic ? &b.motion : nullptr);

  float dt = dampingStep_ > 0 ? dampingStep_ : Time::fixedDeltaTime();
  body.setDamping(DampingFor(rb.drag_, dt), DampingFor(rb.angularDrag_, dt));

  if (rb.useGravity_ && !kinematic) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world_->getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }

  const int c = rb.constraints_;
  body.setLinearFactor(
      btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
  body.setAngularFactor(
      btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));

  if (!kinematic && rb.collisionDetectionMode_ != CollisionDetectionMode::Discrete && b.innerRadius > 0) {
    // Sweep a sphere a little smaller than the body whenever a step moves it by more than
    // half of that sphere's radius.
    body.setCcdSweptSphereRadius(0.9f * b.innerRadius);
    body.setCcdMotionThreshold(0.5f * b.innerRadius);
  } else {
    body.setCcdSweptSphereRadius(0);
    body.setCcdMotionThreshold(0);
  }
  body.setSleepingThresholds(0.1f, 0.1f);

  b.maxAngularVelocity = rb.maxAngularVelocity_;
  b.interpolate = rb.interpolation_ == RigidbodyInterpolation::Interpolate;
  StampFilter(b);
  if (readd)
    PutBodyInWorld(b);
  else if (b.inWorld)
    SetActivation(b);
}

void PhysicsWorld::SetCenterOfMass(BodyEntry& b, bool set, Vector3 com) {
  b.comSet = set;
  if (set) b.com = com;
  RebuildBody(b);
}

void PhysicsWorld::Teleport(BodyEntry& b, Vector3 position, Quaternion rotation) {
  btTransform center = b.CenterTransform(position, rotation);
  btRigidBody& body = *b.body;
  body.setWorldTransform(center);
  // The same pose as the previous one, so a kinematic body gets no velocity from the jump.
  body.setInterpolationWorldTransform(center);
  b.motion.setWorldTransform(center);
  b.hasStepPoses = false;  // a jump is never drawn as a glide
  if (!b.wasKinematic) body.activate(true);
  if (b.inWorld) {
    movedByCode_.push_back(&body);
    world_->updateSingleAabb(&body);
    if (b.triggers) PlaceTriggers(b, center);
  }
}

void PhysicsWorld::BodyPose(const BodyEntry& b, Vector3& position, Quaternion& rotation) const {
  b.OriginPose(b.body->getWorldTransform(), position, rotation);
}

void PhysicsWorld::PlaceTriggers(BodyEntry& b, const btTransform& center) {
  if (!b.triggers) return;
  b.triggers->setWorldTransform(center);
  if (b.inWorld) world_->updateSingleAabb(b.triggers.get());
}

}  // namespace roll::phys

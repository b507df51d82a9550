#include "engine/physics/detail/PhysicsWorld.h"

// Before the step: the transforms the game moved, and the forces, velocities and moves it asked
// for.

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

bool PhysicsWorld::PlacementChanged(BodyEntry& b) const {
  for (ColliderEntry* e : b.colliders) {
    if (!Near(e->transform->lossyScale(), e->scale)) return true;
    Vector3 p;
    Quaternion q;
    ComputePlacement(b, *e, p, q);
    if (!Near(p, e->localPosition) || !Near(q, e->localRotation)) return true;
  }
  return false;
}

bool PhysicsWorld::MoveChildren(BodyEntry& b) {
  // Only moved children of a compound can be updated in place; a new scale or a plain shape
  // needs a rebuild.
  if (!b.compound && !b.triggerShape) return false;
  for (ColliderEntry* e : b.colliders)
    if (!Near(e->transform->lossyScale(), e->scale)) return false;
  float volume = 0;
  Vector3 weighted;
  for (ColliderEntry* e : b.colliders) {
    ComputePlacement(b, *e, e->localPosition, e->localRotation);
    if (e->shape && !e->isTrigger) {
      volume += e->volume;
      weighted += e->localPosition * e->volume;
    }
  }
  if (!b.comSet && volume > 0 && !Near(weighted / volume, b.com)) return false;
  if (!b.compound && b.hasSolid) return false;
  int solid = 0, trigger = 0;
  for (ColliderEntry* e : b.colliders) {
    if (!e->shape) continue;
    btTransform t = ToBt(e->localPosition - b.com, e->localRotation);
    if (e->isTrigger)
      b.triggerShape->updateChildTransform(trigger++, t);
    else
      b.compound->updateChildTransform(solid++, t);
  }
  if (b.compound) {
    btVector3 inertia;
    b.compound->calculateLocalInertia(1, inertia);
    b.unitInertia = FromBt(inertia);
    if (!b.wasKinematic) {
      float mass = std::max(b.rb->mass_, 1e-7f);
      b.body->setMassProps(mass, ToBt(b.unitInertia * mass));
      b.body->updateInertiaTensor();
    }
  }
  if (b.inWorld) {
    world_->updateSingleAabb(b.body.get());
    if (b.triggers) world_->updateSingleAabb(b.triggers.get());
  }
  return true;
}

void PhysicsWorld::SyncTransforms() {
  std::vector<ColliderEntry*> moved;  // may now belong to another body

  for (ColliderEntry* e : orphans_) {
    Attach(*e);
    if (e->body) RebuildBody(*e->body);
  }
  orphans_.clear();

  // Layers and activity are looked at only when some object's have changed since the last
  // sync, so that a body whose colliders all sit on its own transform costs one flag read.
  const std::uint64_t state = GameObject::layerOrActiveChanges();
  const bool stateChanged = state != syncedState_;
  syncedState_ = state;
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodyEntry& b = *bodies_[i];
    Rigidbody& rb = *b.rb;
    if (b.shapesStale) RebuildBody(b);
    if (stateChanged && b.gameObject->activeInHierarchy() != b.inWorld) RefreshBody(rb);
    if (!b.inWorld) continue;
    if (stateChanged && b.gameObject->layer() != b.layer) {
      // The body's contacts now report another layer: the marks of its manifolds may change.
      b.layer = b.gameObject->layer();
      ++hooksVersion_;
    }
    Transform* t = b.transform;
    bool bodyMoved = t->hasChanged();
    bool shapesMoved = bodyMoved;
    bool layers = false;
    if (stateChanged || !b.collidersOnBody) {
      for (ColliderEntry* e : b.colliders) {
        Transform* ct = e->transform;
        if (ct != t && ct->hasChanged()) {
          shapesMoved = true;
          moved.push_back(e);
        }
        int layer = e->gameObject->layer();
        if (layer != e->layer) {
          e->layer = layer;
          layers = true;
        }
      }
    }
    if (shapesMoved && PlacementChanged(b) && !MoveChildren(b)) {
      ReleaseShapes(b);
      for (ColliderEntry* e : b.colliders)
        if (!Near(e->transform->lossyScale(), e->scale)) BuildColliderShape(*e);
      RebuildBody(b);
    } else if (layers) {
      RebuildBody(b);
    }
    if (bodyMoved) {
      Vector3 p = t->position(), bp;
      Quaternion q = t->rotation(), bq;
      BodyPose(b, bp, bq);
      if (!Near(p, bp) || !Near(q, bq)) Teleport(b, p, q);
    }
    t->SetHasChanged(false);
    if (!b.collidersOnBody)
      for (ColliderEntry* e : b.colliders) e->transform->SetHasChanged(false);
  }

  for (std::size_t i = 0; i < statics_.size(); ++i) {
    ColliderEntry& e = *statics_[i];
    if (stateChanged && e.gameObject->layer() != e.layer) {
      e.layer = e.gameObject->layer();
      StampFilter(e);
      if (e.inWorld) world_->refreshBroadphaseProxy(e.object.get());
    }
    Transform* t = e.transform;
    if (!t->hasChanged()) continue;
    t->SetHasChanged(false);
    moved.push_back(&e);
    if (!Near(t->lossyScale(), e.scale)) {
      RemoveStatic(e);
      BuildColliderShape(e);
      AddStatic(e);
      --i;  // the list changed under us; this slot now holds another entry or this one again
      continue;
    }
    PlaceStatic(e);
  }

  // A reparented collider may have joined, left or changed body.
  for (ColliderEntry* e : moved) {
    Rigidbody* rb = FindBody(*e->collider);
    BodyEntry* target = rb ? rb->entry_.get() : nullptr;
    if (target == e->body) continue;
    BodyEntry* old = e->body;
    if (old) ReleaseShapes(*old);
    Detach(*e);
    Attach(*e);
    if (old) RebuildBody(*old);
    if (e->body) RebuildBody(*e->body);
  }

  if (proxiesStale_) RefreshProxies();
}

void PhysicsWorld::ApplyPending(float dt) {
  const std::size_t n = bodies_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // What the pass reads of the bodies ahead: their records and Bullet's velocities.
    if (i + 8 < n) __builtin_prefetch(bodies_[i + 8]);
    if (i + 4 < n) {
      const BodyEntry* ahead = bodies_[i + 4];
      __builtin_prefetch(&ahead->body->getLinearVelocity());
      __builtin_prefetch(&ahead->force);
    }
    BodyEntry& b = *bodies_[i];
    btRigidBody& body = *b.body;
    if (b.inWorld && !b.wasKinematic) {
      if (b.hasMovePosition || b.hasMoveRotation) {
        Vector3 p;
        Quaternion q;
        BodyPose(b, p, q);
        Teleport(b, b.hasMovePosition ? b.movePosition : p, b.hasMoveRotation ? b.moveRotation : q);
      }
      bool wake = false;
      if (b.deltaV.sqrMagnitude() > 0) {
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(b.deltaV) * body.getLinearFactor());
        wake = true;
      }
      if (b.deltaW.sqrMagnitude() > 0) {
        body.setAngularVelocity(body.getAngularVelocity() + ToBt(b.deltaW) * body.getAngularFactor());
        wake = true;
      }
      if (b.force.sqrMagnitude() > 0) {
        body.applyCentralForce(ToBt(b.force));
        wake = true;
      }
      if (b.torque.sqrMagnitude() > 0) {
        body.applyTorque(ToBt(b.torque));
        wake = true;
      }
      if (wake) body.activate(true);
      b.velocityBeforeStep = FromBt(body.getLinearVelocity());
      b.activeBeforeStep = body.isActive();
      PlaceTriggers(b, body.getWorldTransform());
    } else if (b.inWorld) {
      btTransform target = body.getWorldTransform();
      if (b.hasMovePosition || b.hasMoveRotation) {
        Vector3 p;
        Quaternion q;
        BodyPose(b, p, q);
        target = b.CenterTransform(b.hasMovePosition ? b.movePosition : p, b.hasMoveRotation ? b.moveRotation : q);
        b.motion.setWorldTransform(target);
        b.writeBack = true;
      }
      b.velocityBeforeStep = FromBt((target.getOrigin() - body.getWorldTransform().getOrigin()) / dt);
      // The step moves a kinematic body to its target before looking for contacts.
      PlaceTriggers(b, target);
    }
    b.force = b.torque = b.deltaV = b.deltaW = Vector3();
    b.hasMovePosition = b.hasMoveRotation = false;
  }
}

}  // namespace roll::phys

#include "engine/physics/detail/PhysicsWorld.h"

// Colliders: their shapes, and joining a body or the world as static colliders.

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

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
  bool mesh = dynamic_cast<const MeshCollider*>(&c) != nullptr;
  for (Transform* t = c.transform(); t; t = t->parent()) {
    for (auto& comp : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (!rb || !rb->entry_->known) continue;
      if (!mesh) return rb;
      if (c.entry_ && !c.entry_->meshUnderBodyWarned) {
        c.entry_->meshUnderBodyWarned = true;
        log::Warn("physics", "mesh collider on '{}' is under the body of '{}'; mesh colliders stay static",
                  c.gameObject()->name(), rb->gameObject()->name());
      }
      return nullptr;
    }
  }
  return nullptr;
}

void PhysicsWorld::BuildColliderShape(ColliderEntry& e) {
  Collider& c = *e.collider;
  e.scale = c.transform()->lossyScale();
  e.isTrigger = c.isTrigger();
  e.layer = c.gameObject()->layer();
  e.material = c.sharedMaterial();
  BulletHeap::Scope heap;
  BuildShape(c.ScaledShape(e.scale), e);
  if (e.shape) e.shape->setUserPointer(&e);
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.entry_) return;
  StartOverWhenEmpty();
  worldUsed_ = true;
  auto owned = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *owned;
  e.collider = &c;
  e.transform = c.transform();
  e.gameObject = c.gameObject();
  e.id = nextColliderId_++;
  e.index = colliders_.size();
  colliders_.push_back(std::move(owned));
  c.entry_ = &e;
  BuildColliderShape(e);
  Attach(e);
  if (e.body) RebuildBody(*e.body);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool quiet) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  BodyEntry* body = e->body;
  if (body) ReleaseShapes(*body);
  Detach(*e);
  std::erase(orphans_, e);
  // Inside a destructor the body's transforms may be gone: it rebuilds at the next sync.
  if (body && !quiet) RebuildBody(*body);
  c.entry_ = nullptr;
  std::size_t i = e->index;
  colliders_[i] = std::move(colliders_.back());
  colliders_[i]->index = i;
  colliders_.pop_back();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  BodyEntry* body = e->body;
  if (body)
    ReleaseShapes(*body);
  else
    RemoveStatic(*e);
  BuildColliderShape(*e);
  if (body)
    RebuildBody(*body);
  else
    AddStatic(*e);
}

void PhysicsWorld::Attach(ColliderEntry& e) {
  ++layoutVersion_;
  Rigidbody* rb = FindBody(*e.collider);
  if (rb) {
    e.body = rb->entry_.get();
    e.body->colliders.push_back(&e);
    e.body->collidersOnBody = false;  // until the rebuild looks
  } else {
    e.body = nullptr;
    AddStatic(e);
  }
}

void PhysicsWorld::Detach(ColliderEntry& e) {
  ++layoutVersion_;
  if (e.body) {
    std::erase(e.body->colliders, &e);
    e.body = nullptr;
  } else {
    RemoveStatic(e);
  }
}

void PhysicsWorld::AddStatic(ColliderEntry& e) {
  if (e.staticIndex >= statics_.size() || statics_[e.staticIndex] != &e) {
    e.staticIndex = statics_.size();
    statics_.push_back(&e);
  }
  if (!e.shape || e.inWorld) return;
  BulletHeap::Scope heap;
  if (!e.object) e.object = std::make_unique<btCollisionObject>();
  e.tag = ObjectTag{ObjectTag::Kind::Static, nullptr, &e};
  e.object->setUserPointer(&e.tag);
  e.object->setCollisionShape(e.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (e.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  e.object->setCollisionFlags(flags);
  StampFilter(e);
  PlaceStatic(e);
  const std::uint32_t layers = 1u << (e.layer & 31);
  world_->addCollisionObject(e.object.get(), static_cast<int>(layers), FilterMask(layers));
  e.object->forceActivationState(ISLAND_SLEEPING);
  e.inWorld = true;
}

void PhysicsWorld::RemoveStatic(ColliderEntry& e) {
  if (e.inWorld) {
    WakeTouching(e.object.get());
    world_->removeCollisionObject(e.object.get());
    e.inWorld = false;
  }
  SwapRemove(statics_, &e, &ColliderEntry::staticIndex);
  e.staticIndex = ~std::size_t(0);
}

void PhysicsWorld::PlaceStatic(ColliderEntry& e) {
  if (!e.object) return;
  Transform* t = e.transform;
  Quaternion q = t->rotation();
  Vector3 p = t->position() + q * Vector3::Scale(e.collider->center(), e.scale);
  e.object->setWorldTransform(ToBt(p, q));
  if (e.inWorld) {
    world_->updateSingleAabb(e.object.get());
    movedByCode_.push_back(e.object.get());
  }
}

}  // namespace roll::phys

#include "engine/physics/detail/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace roll::phys {
namespace {

// Bullet keeps contact points a little beyond touching (up to 0.02 m). A pair starts touching
// at the first distance, and a touching pair goes on up to the second, so that a body resting
// on a surface flush with a trigger does not enter and leave it every step.
constexpr float kContactStart = 0.01f;
constexpr float kContactKeep = 1e30f;  // as long as Bullet keeps a point
constexpr float kTriggerStart = 0.0f;
constexpr float kTriggerKeep = 0.01f;

// Only components that override a contact or trigger hook are worth calling.
bool IsReceiver(const Component* c) { return (c->hookMask() & kHookContacts) != 0; }

// Whether some component beside the physics ones sits on the collider's object or its body's
// object. Recomputed only when those component lists change (they only grow at the back).
bool HasReceivers(ColliderEntry& e, std::uint64_t stamp) {
  if (e.receiverStamp == stamp) return e.receivers;
  e.receiverStamp = stamp;
  GameObject* own = e.gameObject;
  GameObject* body = e.body ? e.body->gameObject : nullptr;
  if (body == own) body = nullptr;
  auto shape = [](GameObject* g, std::size_t& size, std::size_t& back) {
    size = g ? g->components().size() : 0;
    back = size ? reinterpret_cast<std::size_t>(g->components().back().get()) : 0;
  };
  std::size_t key[4];
  shape(own, key[0], key[1]);
  shape(body, key[2], key[3]);
  if (std::equal(key, key + 4, e.receiverKey)) return e.receivers;
  std::copy(key, key + 4, e.receiverKey);
  e.receivers = false;
  for (GameObject* g : {own, body}) {
    if (!g) continue;
    for (auto& c : g->components())
      if (IsReceiver(c.get())) e.receivers = true;
  }
  return e.receivers;
}

Vector3 VelocityOf(const ColliderEntry& e) { return e.body ? e.body->velocityBeforeStep : Vector3(); }

}  // namespace

void ContactTracker::Reset() {
  pairs_.clear();
  eventCount_ = 0;
}

ContactTracker::Event& ContactTracker::NewEvent(Phase phase, const Pair& pair) {
  if (eventCount_ == events_.size()) events_.emplace_back();
  Event& e = events_[eventCount_++];
  e.phase = phase;
  e.trigger = pair.trigger;
  e.a = pair.a;
  e.b = pair.b;
  e.bodyA = pair.bodyA;
  e.bodyB = pair.bodyB;
  e.contacts.clear();
  e.relativeVelocity = Vector3();
  e.impulse = Vector3();
  return e;
}

ContactTracker::Pair& ContactTracker::Touch(std::uint64_t key, ColliderEntry& a, ColliderEntry& b, bool trigger) {
  auto [it, inserted] = pairs_.try_emplace(key);
  Pair& p = it->second;
  if (p.stamp == stamp_) return p;  // already seen this step, in another manifold
  if (!inserted && p.trigger != trigger) {
    // A collider turned into a trigger (or back) while touching: the old kind of pair ends.
    NewEvent(Phase::Exit, p);
    inserted = true;
  }
  if (inserted) {
    p.a = a.collider;
    p.b = b.collider;
  }
  if (inserted || p.bodyEntryA != a.body || p.bodyEntryB != b.body) {
    p.bodyA = a.body ? a.body->rb : nullptr;
    p.bodyB = b.body ? b.body->rb : nullptr;
    p.bodyEntryA = a.body;
    p.bodyEntryB = b.body;
  }
  p.trigger = trigger;
  p.stamp = stamp_;
  ++touched_;
  if (inserted || HasReceivers(a, stamp_) || HasReceivers(b, stamp_)) {
    Event& e = NewEvent(inserted ? Phase::Enter : Phase::Stay, p);
    e.relativeVelocity = VelocityOf(a) - VelocityOf(b);
    p.event = eventCount_ - 1;
    p.eventStamp = stamp_;
  }
  return p;
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher, PhysicsWorld& world) {
  ++stamp_;
  eventCount_ = 0;
  touched_ = 0;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    if (!PhysicsWorld::TagOf(o0) || !PhysicsWorld::TagOf(o1)) continue;
    std::uint64_t lastKey = 0;
    Event* event = nullptr;
    for (int i = 0; i < count; ++i) {
      const btManifoldPoint& pt = manifold->getContactPoint(i);
      ColliderEntry* c0 = PhysicsWorld::ColliderOf(o0, pt.m_index0);
      ColliderEntry* c1 = PhysicsWorld::ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1) continue;
      const bool trigger = c0->isTrigger || c1->isTrigger;
      const float distance = pt.getDistance();
      if (distance > (trigger ? kTriggerKeep : kContactKeep)) continue;
      if (!world.LayersCollide(c0->layer, c1->layer)) continue;
      const bool flip = c0->id > c1->id;
      ColliderEntry* a = flip ? c1 : c0;
      ColliderEntry* b = flip ? c0 : c1;
      const std::uint64_t key = (std::uint64_t(a->id) << 32) | b->id;
      if (distance > (trigger ? kTriggerStart : kContactStart) && key != lastKey) {
        auto it = pairs_.find(key);
        if (it == pairs_.end() || it->second.trigger != trigger) continue;  // not yet touching
      }
      if (key != lastKey) {
        Pair& p = Touch(key, *a, *b, trigger);
        event = p.eventStamp == stamp_ ? &events_[p.event] : nullptr;
        lastKey = key;
      }
      if (!event || trigger) continue;
      // Bullet's normal points from body 1 toward body 0.
      Vector3 normal = FromBt(pt.m_normalWorldOnB);
      if (flip) normal = -normal;
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = normal;
      cp.separation = pt.getDistance();
      event->contacts.push_back(cp);
      event->impulse += normal * pt.getAppliedImpulse();
    }
  }
  if (touched_ == pairs_.size()) return;  // no pair ended
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.stamp == stamp_) {
      ++it;
      continue;
    }
    NewEvent(Phase::Exit, it->second);
    it = pairs_.erase(it);
  }
}

void ContactTracker::Dispatch() {
  // Hooks may add or end pairs' colliders; events hold references only, checked here.
  for (std::size_t i = 0; i < eventCount_; ++i) {
    Deliver(events_[i], true);
    Deliver(events_[i], false);
  }
}

void ContactTracker::Deliver(Event& e, bool toA) {
  Collider* self = (toA ? e.a : e.b).get();
  Collider* other = (toA ? e.b : e.a).get();
  // A destroyed collider has nothing left to report, nor to be told about.
  if (!self || !other) return;
  Rigidbody* selfBody = (toA ? e.bodyA : e.bodyB).get();
  Rigidbody* otherBody = (toA ? e.bodyB : e.bodyA).get();

  receivers_.clear();
  GameObject* own = self->gameObject();
  GameObject* bodyObject = selfBody ? selfBody->gameObject() : nullptr;
  for (GameObject* g : {own, bodyObject == own ? nullptr : bodyObject}) {
    if (!g) continue;
    for (auto& c : g->components())
      if (c->isActiveAndEnabled() && IsReceiver(c.get())) receivers_.emplace_back(c.get());
  }
  if (receivers_.empty()) return;

  if (!e.trigger) {
    Collision& col = collision_;
    col.rigidbody = otherBody;
    col.collider = other;
    col.transform = otherBody ? otherBody->transform() : other->transform();
    col.gameObject = col.transform->gameObject();
    col.contacts.clear();
    const float sign = toA ? 1.0f : -1.0f;
    for (const ContactPoint& p : e.contacts) {
      ContactPoint cp = p;
      cp.normal = p.normal * sign;
      cp.thisCollider = self;
      cp.otherCollider = other;
      col.contacts.push_back(cp);
    }
    col.relativeVelocity = e.relativeVelocity * sign;
    col.impulse = e.impulse * sign;
  }

  for (auto& r : receivers_) {
    Component* c = r.get();
    // Earlier hooks may have switched this one off, or the other collider.
    if (!c || !c->isActiveAndEnabled()) continue;
    if (!(toA ? e.b : e.a)) return;
    if (e.trigger) {
      switch (e.phase) {
        case Phase::Enter: c->OnTriggerEnter(other); break;
        case Phase::Stay: c->OnTriggerStay(other); break;
        case Phase::Exit: c->OnTriggerExit(other); break;
      }
    } else {
      switch (e.phase) {
        case Phase::Enter: c->OnCollisionEnter(collision_); break;
        case Phase::Stay: c->OnCollisionStay(collision_); break;
        case Phase::Exit: {
          collision_.contacts.clear();
          c->OnCollisionExit(collision_);
          break;
        }
      }
    }
  }
}

}  // namespace roll::phys

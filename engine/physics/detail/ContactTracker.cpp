#include "engine/physics/detail/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

namespace roll::phys {
namespace {

// Bullet keeps contact points a little beyond touching (up to 0.02 m). A pair starts touching
// at the first distance, and a touching pair goes on up to the second, so that a body resting
// on a surface flush with a trigger does not enter and leave it every step.
constexpr float kContactStart = 0.01f;
constexpr float kContactKeep = 1e30f;  // as long as Bullet keeps a point
constexpr float kTriggerStart = 0.0f;
constexpr float kTriggerKeep = 0.01f;

constexpr std::uint32_t kCollisionHooks = kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit;
constexpr std::uint32_t kTriggerHooks = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit;

std::uint32_t HookOf(bool trigger, int phase) {
  static constexpr std::uint32_t bits[2][3] = {{kHookCollisionEnter, kHookCollisionStay, kHookCollisionExit},
                                               {kHookTriggerEnter, kHookTriggerStay, kHookTriggerExit}};
  return bits[trigger ? 1 : 0][phase];
}

Vector3 VelocityOf(const ColliderEntry& e) { return e.body ? e.body->velocityBeforeStep : Vector3(); }

// The hooks of both sides that hear of this pair's contacts.
std::uint32_t PairHooks(const ColliderEntry& a, const ColliderEntry& b) {
  return PhysicsWorld::HooksToward(a, b) | PhysicsWorld::HooksToward(b, a);
}

std::size_t Hash(std::uint64_t key, int bits) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

}  // namespace

namespace {
// A manifold's mark: 0 none yet, kQuiet, or kListed + its place in the list of listened ones.
constexpr int kQuiet = 1;
constexpr int kListed = 2;
}  // namespace

bool ContactTracker::Listens(const btCollisionObject* o0, const btCollisionObject* o1) {
  const int f0 = o0->getUserIndex2(), f1 = o1->getUserIndex2();
  if (!flags::Ours(f0) || !flags::Ours(f1)) return false;
  if ((f0 | f1) & flags::kTrigger) return flags::Hooks(f0 | f1) & kTriggerHooks;
  const bool hooks0 = flags::Hooks(f0) & kCollisionHooks, hooks1 = flags::Hooks(f1) & kCollisionHooks;
  if (!hooks0 && !hooks1) return false;
  // Some side's collision hooks must hear of the layer the other side reports.
  const ObjectTag& t0 = *PhysicsWorld::TagOf(o0);
  const ObjectTag& t1 = *PhysicsWorld::TagOf(o1);
  return (hooks0 && (t0.collisionHookLayers & PhysicsWorld::ReportedLayerBit(t1))) ||
         (hooks1 && (t1.collisionHookLayers & PhysicsWorld::ReportedLayerBit(t0)));
}

// The mark sits in a manifold field Bullet leaves to its user (it only saves it with a world).
void ContactTracker::Mark(btPersistentManifold& m) {
  Unlist(m);
  if (!Listens(m.getBody0(), m.getBody1())) {
    m.m_companionIdA = kQuiet;
    return;
  }
  m.m_companionIdA = kListed + static_cast<int>(listed_.size());
  listed_.push_back(&m);
}

void ContactTracker::Unlist(btPersistentManifold& m) {
  const int mark = m.m_companionIdA;
  m.m_companionIdA = 0;
  if (mark < kListed) return;
  const auto k = static_cast<std::size_t>(mark - kListed);
  if (k >= listed_.size() || listed_[k] != &m) return;
  listed_[k] = listed_.back();
  listed_[k]->m_companionIdA = kListed + static_cast<int>(k);
  listed_.pop_back();
}

void ContactTracker::ListInDispatcherOrder() {
  // Bullet keeps its manifolds in a list it reorders only where one is let go of, so the
  // listened ones are nearly in order from the last step: an insertion sort puts them back.
  for (std::size_t i = 1; i < listed_.size(); ++i) {
    btPersistentManifold* m = listed_[i];
    std::size_t j = i;
    for (; j > 0 && listed_[j - 1]->m_index1a > m->m_index1a; --j) listed_[j] = listed_[j - 1];
    listed_[j] = m;
  }
  for (std::size_t i = 0; i < listed_.size(); ++i) listed_[i]->m_companionIdA = kListed + static_cast<int>(i);
}

void ContactTracker::Reset() {
  for (Pair& p : pairs_)
    if (p.manifold) p.manifold->m_companionIdB = 0;
  for (btPersistentManifold* m : listed_) m->m_companionIdA = 0;
  listed_.clear();
  pairs_.clear();
  slots_.clear();
  slotBits_ = 0;
  eventCount_ = 0;
}

std::size_t ContactTracker::Find(std::uint64_t key) const {
  if (slots_.empty()) return kNone;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = Hash(key, slotBits_);; s = (s + 1) & mask) {
    const std::uint32_t v = slots_[s];
    if (v == 0) return kNone;
    if (pairs_[v - 1].key == key) return v - 1;
  }
}

std::size_t ContactTracker::SlotOf(std::uint64_t key) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t s = Hash(key, slotBits_);
  while (slots_[s] != 0 && pairs_[slots_[s] - 1].key != key) s = (s + 1) & mask;
  return s;
}

void ContactTracker::Grow() {
  slotBits_ = std::max(slotBits_ + 1, 6);
  slots_.assign(std::size_t(1) << slotBits_, 0);
  for (std::size_t i = 0; i < pairs_.size(); ++i) slots_[SlotOf(pairs_[i].key)] = static_cast<std::uint32_t>(i + 1);
}

std::size_t ContactTracker::Insert(std::uint64_t key) {
  if ((pairs_.size() + 1) * 2 > slots_.size()) Grow();
  const std::size_t index = pairs_.size();
  pairs_.emplace_back().key = key;
  slots_[SlotOf(key)] = static_cast<std::uint32_t>(index + 1);
  return index;
}

void ContactTracker::Erase(std::size_t index) {
  // Backward-shift deletion keeps every probe chain unbroken without tombstones.
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = SlotOf(pairs_[index].key);
  for (std::size_t s = (hole + 1) & mask; slots_[s] != 0; s = (s + 1) & mask) {
    const std::size_t home = Hash(pairs_[slots_[s] - 1].key, slotBits_);
    // The entry may fill the hole when its home is not in the cyclic range (hole, s].
    if (((s - home) & mask) >= ((s - hole) & mask)) {
      slots_[hole] = slots_[s];
      hole = s;
    }
  }
  slots_[hole] = 0;
  if (pairs_[index].manifold) pairs_[index].manifold->m_companionIdB = 0;
  const std::size_t last = pairs_.size() - 1;
  if (index != last) {
    pairs_[index] = std::move(pairs_[last]);
    slots_[SlotOf(pairs_[index].key)] = static_cast<std::uint32_t>(index + 1);
    if (pairs_[index].manifold) pairs_[index].manifold->m_companionIdB = static_cast<int>(index + 1);
  }
  pairs_.pop_back();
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
  e.bodyEntryA = pair.bodyEntryA;
  e.bodyEntryB = pair.bodyEntryB;
  e.contacts.clear();
  e.relativeVelocity = Vector3();
  e.impulse = Vector3();
  return e;
}

void ContactTracker::AddPoint(Event& event, const btManifoldPoint& pt, bool flip) {
  // Bullet's normal points from body 1 toward body 0.
  Vector3 normal = FromBt(pt.m_normalWorldOnB);
  if (flip) normal = -normal;
  ContactPoint cp;
  cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
  cp.normal = normal;
  cp.separation = pt.getDistance();
  event.contacts.push_back(cp);
  event.impulse += normal * pt.getAppliedImpulse();
}

// The manifold's field holds its pair's place in the list + 1 (0: none), and the pair holds the
// manifold: each side is cleared or moved whenever the other goes or moves, so a manifold that
// names a pair is always the one that pair remembers.
std::size_t ContactTracker::PairOf(const btPersistentManifold& m) const {
  const auto k = static_cast<std::size_t>(static_cast<unsigned>(m.m_companionIdB));
  return k > 0 && k <= pairs_.size() && pairs_[k - 1].manifold == &m ? k - 1 : kNone;
}

void ContactTracker::Remember(std::size_t index, btPersistentManifold& m, bool flip) {
  Pair& p = pairs_[index];
  if (p.manifold == &m) return;
  if (p.manifold) p.manifold->m_companionIdB = 0;
  if (const std::size_t old = PairOf(m); old != kNone) pairs_[old].manifold = nullptr;
  p.manifold = &m;
  p.manifoldFlipped = flip;
  m.m_companionIdB = static_cast<int>(index + 1);
}

void ContactTracker::Forget(btPersistentManifold& m) {
  if (const std::size_t k = PairOf(m); k != kNone) pairs_[k].manifold = nullptr;
  m.m_companionIdB = 0;
  Unlist(m);
}

void ContactTracker::TouchKnown(std::size_t index, const btPersistentManifold& m, PhysicsWorld& world) {
  Pair& p = pairs_[index];
  const bool trigger = p.trigger;
  // Every pair was touched at the last pass: while no hook or filter changed since, what it
  // learnt of its colliders then (their hooks, that their layers collide) still holds.
  if (marksCurrent_) {
    if (!(p.hooks & (trigger ? kTriggerHooks : kCollisionHooks))) return;
  } else {
    const ColliderEntry& a = *p.entryA;
    const ColliderEntry& b = *p.entryB;
    if (!(PairHooks(a, b) & (trigger ? kTriggerHooks : kCollisionHooks)) || !world.LayersCollide(a.layer, b.layer))
      return;
  }
  const int count = m.getNumContacts();
  const float keep = trigger ? kTriggerKeep : kContactKeep;
  int i = 0;
  while (i < count && m.getContactPoint(i).getDistance() > keep) ++i;
  if (i == count) return;
  if (marksCurrent_ && !(p.hooks & HookOf(trigger, static_cast<int>(Phase::Stay)))) {
    // No Stay event to make: the touch is all there is to note.
    if (p.stamp != stamp_) {
      p.stamp = stamp_;
      ++touched_;
    }
    return;
  }
  TouchAt(index, false, *p.entryA, *p.entryB, trigger);
  if (p.eventStamp != stamp_ || trigger) return;
  Event& event = events_[p.event];
  for (; i < count; ++i) {
    const btManifoldPoint& pt = m.getContactPoint(i);
    if (pt.getDistance() <= keep) AddPoint(event, pt, p.manifoldFlipped);
  }
}

ContactTracker::Pair& ContactTracker::Touch(std::uint64_t key, ColliderEntry& a, ColliderEntry& b, bool trigger) {
  std::size_t index = Find(key);
  const bool inserted = index == kNone;
  if (inserted) index = Insert(key);
  return TouchAt(index, inserted, a, b, trigger);
}

ContactTracker::Pair& ContactTracker::TouchAt(std::size_t index, bool inserted, ColliderEntry& a, ColliderEntry& b,
                                              bool trigger) {
  Pair& p = pairs_[index];
  if (p.stamp == stamp_) return p;  // already seen this step, in another manifold
  if (!inserted && p.trigger != trigger) {
    // A collider turned into a trigger (or back) while touching: the old kind of pair ends.
    if (p.hooks & HookOf(p.trigger, static_cast<int>(Phase::Exit))) NewEvent(Phase::Exit, p);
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
  p.entryA = &a;
  p.entryB = &b;
  p.hooks = PairHooks(a, b);
  p.stamp = stamp_;
  ++touched_;
  // Only the events some component on either side listens for are made.
  const Phase phase = inserted ? Phase::Enter : Phase::Stay;
  if (p.hooks & HookOf(trigger, static_cast<int>(phase))) {
    Event& e = NewEvent(phase, p);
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
  // With nobody listening anywhere and no pair left to end, the contacts need no reading.
  if (!world.RefreshHooks() && pairs_.empty()) return;
  // Marks made before the last change of hooks or filters are made again from the objects,
  // for every manifold: one without points now may have some at the next step.
  const bool remark = world.hooksVersion() != markedHooks_ || world.filterVersion() != markedFilters_;
  markedHooks_ = world.hooksVersion();
  markedFilters_ = world.filterVersion();
  marksCurrent_ = !remark;
  if (remark) {
    listed_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    btPersistentManifold* const* all = dispatcher.getInternalManifoldPointer();
    for (int m = 0; m < manifolds; ++m) {
      all[m]->m_companionIdA = 0;
      Mark(*all[m]);
    }
  } else {
    ListInDispatcherOrder();
  }
  // First the listened manifolds with points, in Bullet's order, in a pass small enough that
  // the processor fetches many manifolds and objects at once; their first colliders are asked
  // for ahead of the second pass.
  listened_.clear();
  for (btPersistentManifold* manifold : listed_) {
    if (manifold->getNumContacts() == 0) continue;
    if (const std::size_t k = PairOf(*manifold); k != kNone) {
      __builtin_prefetch(&pairs_[k]);
    } else {
      const btManifoldPoint& first = manifold->getContactPoint(0);
      __builtin_prefetch(PhysicsWorld::ColliderOf(manifold->getBody0(), first.m_index0));
      __builtin_prefetch(PhysicsWorld::ColliderOf(manifold->getBody1(), first.m_index1));
    }
    listened_.push_back(manifold);
  }
  for (btPersistentManifold* manifold : listened_) {
    if (const std::size_t k = PairOf(*manifold); k != kNone) {
      TouchKnown(k, *manifold, world);
      continue;
    }
    const int count = manifold->getNumContacts();
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    // Between two plain shapes, a manifold names one pair for its whole life: the pair is
    // remembered on both sides, so that the next steps find it without a look-up.
    const bool plain = !o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound();
    // Points of one manifold mostly name the same two colliders (always, without compounds):
    // the pair's checks are made once per run of equal colliders.
    const ColliderEntry* last0 = nullptr;
    const ColliderEntry* last1 = nullptr;
    bool listened = false;
    std::uint64_t lastKey = 0;
    Event* event = nullptr;
    for (int i = 0; i < count; ++i) {
      const btManifoldPoint& pt = manifold->getContactPoint(i);
      ColliderEntry* c0 = PhysicsWorld::ColliderOf(o0, pt.m_index0);
      ColliderEntry* c1 = PhysicsWorld::ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1) continue;
      const bool trigger = c0->isTrigger || c1->isTrigger;
      if (c0 != last0 || c1 != last1) {
        last0 = c0;
        last1 = c1;
        const std::uint32_t hooks = PairHooks(*c0, *c1);
        listened = (hooks & (trigger ? kTriggerHooks : kCollisionHooks)) && world.LayersCollide(c0->layer, c1->layer);
      }
      if (!listened) continue;
      const float distance = pt.getDistance();
      if (distance > (trigger ? kTriggerKeep : kContactKeep)) continue;
      const bool flip = c0->id > c1->id;
      ColliderEntry* a = flip ? c1 : c0;
      ColliderEntry* b = flip ? c0 : c1;
      const std::uint64_t key = (std::uint64_t(a->id) << 32) | b->id;
      if (distance > (trigger ? kTriggerStart : kContactStart) && key != lastKey) {
        std::size_t found = Find(key);
        if (found == kNone || pairs_[found].trigger != trigger) continue;  // not yet touching
      }
      if (key != lastKey) {
        Pair& p = Touch(key, *a, *b, trigger);
        if (plain) Remember(static_cast<std::size_t>(&p - pairs_.data()), *manifold, flip);
        event = p.eventStamp == stamp_ ? &events_[p.event] : nullptr;
        lastKey = key;
      }
      if (!event || trigger) continue;
      AddPoint(*event, pt, flip);
    }
  }
  if (touched_ == pairs_.size()) return;  // no pair ended
  // From the back: the pair moved into an erased place has been looked at already.
  for (std::size_t i = pairs_.size(); i-- > 0;) {
    if (pairs_[i].stamp == stamp_) continue;
    if (pairs_[i].hooks & HookOf(pairs_[i].trigger, static_cast<int>(Phase::Exit))) NewEvent(Phase::Exit, pairs_[i]);
    Erase(i);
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

  const std::uint32_t hook = HookOf(e.trigger, static_cast<int>(e.phase));
  // What the contact pass knows of the side's components holds while no component list or
  // collider layout has changed since it looked and the collider is still part of the body the
  // event names: then only the components with contact hooks are looked at (none, mostly, on
  // static scenery). Otherwise the side's objects are searched.
  const ColliderEntry* entry = PhysicsWorld::EntryOf(*self);
  // Collision hooks hear only of the layers their components ask for, that of the object the
  // collision names.
  Transform* otherTransform = e.trigger ? nullptr : (otherBody ? otherBody->transform() : other->transform());
  const LayerMask otherLayer{e.trigger ? ~0u : 1u << (otherTransform->gameObject()->layer() & 31)};
  auto hears = [&](std::uint32_t layers) { return e.trigger || (layers & otherLayer.value); };
  receivers_.clear();
  if (entry && entry->body == (toA ? e.bodyEntryA : e.bodyEntryB) && PhysicsWorld::Get().HooksCurrent()) {
    if (!(entry->receiverHooks & hook)) return;
    for (const ColliderEntry::Receiver& r : entry->receivers)
      if ((r.hooks & hook) && hears(r.collisionLayers) && r.component->isActiveAndEnabled())
        receivers_.emplace_back(r.component);
  } else {
    GameObject* own = self->gameObject();
    GameObject* bodyObject = selfBody ? selfBody->gameObject() : nullptr;
    for (GameObject* g : {own, bodyObject == own ? nullptr : bodyObject}) {
      if (!g) continue;
      for (auto& c : g->components())
        if ((c->hookMask() & hook) && c->isActiveAndEnabled() && hears(c->collisionHookLayers().value))
          receivers_.emplace_back(c.get());
    }
  }
  if (receivers_.empty()) return;

  if (!e.trigger) {
    Collision& col = collision_;
    col.rigidbody = otherBody;
    col.collider = other;
    col.transform = otherTransform;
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

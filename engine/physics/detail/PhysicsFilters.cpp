#include "engine/physics/detail/PhysicsWorld.h"

// Filtering: what each collision object carries for the pair filter (layers, kind, hooks,
// material), the collision matrix, and the broadphase proxies' filter bits.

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

const ColliderEntry* PhysicsWorld::EntryOf(const Collider& c) { return c.entry_; }

std::uint32_t PhysicsWorld::LayerBits(const ObjectTag& t) const {
  switch (t.kind) {
    case ObjectTag::Kind::Body: return t.body->solidLayers;
    case ObjectTag::Kind::Triggers: return t.body->triggerLayers;
    default: return 1u << (t.collider->layer & 31);
  }
}

bool PhysicsWorld::IsTriggerObject(const ObjectTag& t) const {
  switch (t.kind) {
    case ObjectTag::Kind::Body: return false;
    case ObjectTag::Kind::Triggers: return true;
    default: return t.collider->isTrigger;
  }
}

// What the pair filter needs sits in each collision object's user indices, so filtering a pair
// reads only the two objects: layer bits, the flag word, and the owning body's serial. The
// hooks in the flag word stay as they are until the next RefreshHooks.
namespace {
void PutFilter(btCollisionObject& o, int layers, int bits, int serial) {
  const int old = o.getUserIndex2();
  o.setUserIndex(layers);
  o.setUserIndex2(kOurs | bits | (Ours(old) ? old & kHooks : 0));
  o.setUserIndex3(serial);
}
}  // namespace

void PhysicsWorld::StampFilter(BodyEntry& b) {
  ++filterVersion_;
  PutFilter(*b.body, static_cast<int>(b.solidLayers),
            kBody | (b.wasKinematic ? 0 : kDynamic) | (b.hasSolid ? 0 : kNoSolid), b.serial);
  PutProxyFilter(*b.body);
  StampMaterial(b);
  if (b.triggers) {
    PutFilter(*b.triggers, static_cast<int>(b.triggerLayers), kBody | kTrigger, b.serial);
    PutProxyFilter(*b.triggers);
  }
}

void PhysicsWorld::StampFilter(ColliderEntry& e) {
  ++filterVersion_;
  if (!e.object) return;
  PutFilter(*e.object, static_cast<int>(1u << (e.layer & 31)), e.isTrigger ? kTrigger : 0, -1);
  PutProxyFilter(*e.object);
  StampMaterial(e);
}

namespace {
void PutMaterial(btCollisionObject& o, const PhysicMaterial& m) {
  o.setFriction(m.dynamicFriction);
  o.setRestitution(m.bounciness);
  o.setRollingFriction(m.rollingFriction);
  const int modes = (static_cast<int>(m.frictionCombine) << kFrictionModeShift) |
                    (static_cast<int>(m.bounceCombine) << kBounceModeShift);
  o.setUserIndex2((o.getUserIndex2() & ~kMaterialModes) | modes);
}
}  // namespace

void PhysicsWorld::StampMaterial(BodyEntry& b) {
  const ColliderEntry* first = nullptr;
  bool mixed = false;
  for (const ColliderEntry* e : b.colliders) {
    if (!e->shape || e->isTrigger) continue;
    if (!first)
      first = e;
    else if (!(e->material == first->material))
      mixed = true;
  }
  btRigidBody& body = *b.body;
  PutMaterial(body, first ? first->material : PhysicMaterial());
  const int flags = body.getCollisionFlags();
  body.setCollisionFlags(mixed ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK
                               : flags & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

void PhysicsWorld::StampMaterial(ColliderEntry& e) {
  if (e.object) PutMaterial(*e.object, e.material);
}

void PhysicsWorld::MaterialChanged(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  e->material = c.sharedMaterial();
  if (e->body)
    StampMaterial(*e->body);
  else
    StampMaterial(*e);
}

bool PhysicsWorld::RefreshHooks() {
  const std::uint64_t components = GameObject::componentListChanges();
  const std::uint64_t hookLayers = Component::collisionHookLayerChanges();
  if (components == hooksComponents_ && layoutVersion_ == hooksLayout_ && hookLayers == hooksLayers_) return anyHook_;
  hooksComponents_ = components;
  hooksLayout_ = layoutVersion_;
  hooksLayers_ = hookLayers;
  ++hooksVersion_;
  anyHook_ = false;
  for (const auto& e : colliders_) {
    std::uint32_t hooks = 0, layers = 0;
    bool limited = false;
    CollectReceivers(*e, e->receivers, hooks, layers, limited);
    e->receiverHooks = hooks;
    e->collisionHookLayers = layers;
    e->collisionHooksLimited = limited;
    if (hooks) anyHook_ = true;
  }
  auto put = [](btCollisionObject* o, std::uint32_t hooks) {
    const int f = o ? o->getUserIndex2() : 0;
    if (Ours(f)) o->setUserIndex2((f & ~kHooks) | static_cast<int>(hooks << kHookShift));
  };
  for (BodyEntry* b : bodies_) {
    std::uint32_t solid = 0, trigger = 0, layers = 0;
    for (const ColliderEntry* e : b->colliders) {
      (e->isTrigger ? trigger : solid) |= e->receiverHooks;
      if (!e->isTrigger) layers |= e->collisionHookLayers;
    }
    b->tag.collisionHookLayers = layers;
    put(b->body.get(), solid);
    put(b->triggers.get(), trigger);
  }
  for (ColliderEntry* e : statics_) {
    e->tag.collisionHookLayers = e->collisionHookLayers;
    put(e->object.get(), e->receiverHooks);
  }
  return anyHook_;
}

void PhysicsWorld::CollectReceivers(const ColliderEntry& e, std::vector<ColliderEntry::Receiver>& receivers,
                                    std::uint32_t& hooks, std::uint32_t& layers, bool& limited) {
  constexpr std::uint32_t kCollisionHooks = kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit;
  GameObject* own = e.gameObject;
  GameObject* bodyObject = e.body ? e.body->gameObject : nullptr;
  receivers.clear();
  for (GameObject* g : {own, bodyObject == own ? nullptr : bodyObject}) {
    if (!g) continue;
    for (auto& c : g->components()) {
      const std::uint32_t h = c->hookMask() & kHookContacts;
      if (!h) continue;
      const std::uint32_t l = c->collisionHookLayers().value;
      hooks |= h;
      if (h & kCollisionHooks) {
        layers |= l;
        limited = limited || l != ~0u;
      }
      receivers.push_back({c.get(), h, l});
    }
  }
}

std::uint32_t PhysicsWorld::ReportedLayerBit(const ObjectTag& t) {
  const int layer = t.kind == ObjectTag::Kind::Static ? t.collider->layer : t.body->layer;
  return 1u << (layer & 31);
}

std::uint32_t PhysicsWorld::HooksToward(const ColliderEntry& e, const ColliderEntry& other) {
  if (!e.collisionHooksLimited) return e.receiverHooks;
  constexpr std::uint32_t kCollisionHooks = kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit;
  const std::uint32_t bit = 1u << ((other.body ? other.body->layer : other.layer) & 31);
  std::uint32_t hooks = e.receiverHooks & ~kCollisionHooks;
  for (const ColliderEntry::Receiver& r : e.receivers)
    if (r.collisionLayers & bit) hooks |= r.hooks & kCollisionHooks;
  return hooks;
}

bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  if (!KindsMayTouch(a, b)) return false;
  const auto lb = static_cast<std::uint32_t>(b->getUserIndex());
  for (auto bits = static_cast<std::uint32_t>(a->getUserIndex()); bits; bits &= bits - 1)
    if (collisionMask_[static_cast<std::size_t>(std::countr_zero(bits))] & lb) return true;
  return false;
}

bool PhysicsWorld::KindsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
  const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
  if (!Ours(fa) || !Ours(fb)) return false;
  const int both = fa | fb;
  if (!(both & kBody) || (both & kNoSolid)) return false;
  if ((fa & kBody) && (fb & kBody) && a->getUserIndex3() == b->getUserIndex3()) return false;
  // Contacts need a dynamic body on one side.
  return both & (kTrigger | kDynamic);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  ++filterVersion_;
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    log::Warn("physics", "IgnoreLayerCollision({}, {}): layers are 0 to 31", a, b);
    return;
  }
  auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
  if (ignore) {
    collisionMask_[ua] &= ~(1u << b);
    collisionMask_[ub] &= ~(1u << a);
  } else {
    collisionMask_[ua] |= 1u << b;
    collisionMask_[ub] |= 1u << a;
    // Objects already overlapping get their pair at the next step.
    proxiesStale_ = true;
  }
  auto& objects = world_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) PutProxyFilter(*objects[i]);
}

int PhysicsWorld::FilterMask(std::uint32_t layers) const {
  std::uint32_t mask = 0;
  for (; layers; layers &= layers - 1) mask |= collisionMask_[static_cast<std::size_t>(std::countr_zero(layers))];
  return static_cast<int>(mask);
}

void PhysicsWorld::PutProxyFilter(btCollisionObject& o) const {
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  const auto layers = static_cast<std::uint32_t>(o.getUserIndex());
  proxy->m_collisionFilterGroup = static_cast<int>(layers);
  proxy->m_collisionFilterMask = FilterMask(layers);
}

void PhysicsWorld::RefreshProxies() {
  proxiesStale_ = false;
  auto& objects = world_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    PutProxyFilter(*objects[i]);
    world_->refreshBroadphaseProxy(objects[i]);
  }
}

}  // namespace roll::phys

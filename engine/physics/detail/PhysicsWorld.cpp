#include "engine/physics/detail/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletHeap.h"
#include "engine/physics/detail/ShapeFactory.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace roll::phys {
namespace {

constexpr float kPoseTolerance = 1e-5f;
const btVector3 kDefaultGravity(0, -9.81f, 0);

// A body without solid colliders still simulates; it carries this shape and touches nothing.
btSphereShape& PlaceholderShape() {
  static btSphereShape shape(0.01f);
  return shape;
}

bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() <= kPoseTolerance * kPoseTolerance; }
bool Near(Quaternion a, Quaternion b) { return std::abs(Quaternion::Dot(a, b)) >= 1.0f - kPoseTolerance; }

template <class T>
void SwapRemove(std::vector<T*>& list, T* item, std::size_t T::*index) {
  std::size_t i = item->*index;
  if (i >= list.size() || list[i] != item) return;
  list[i] = list.back();
  list[i]->*index = i;
  list.pop_back();
}

// Bullet damps by v·(1 − d)^dt each step; this gives the d for which one step divides the
// velocity by 1 + drag·dt.
float DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  float d = 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
  return std::clamp(d, 0.0f, 1.0f);
}

// Layers are also each proxy's own filter bits (its group holds its layers, its mask the layers
// they collide with), so a pair on layers that never meet is turned away without reading the
// two objects; the rest of the rule needs their flag words.
class LayerFilter final : public btOverlapFilterCallback {
public:
  explicit LayerFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    return world_.KindsMayTouch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                static_cast<const btCollisionObject*>(p1->m_clientObject));
  }

private:
  const PhysicsWorld& world_;
};

// The broadphase offers every overlap it finds for a box that moved, most of them pairs it has
// already: those are found in the pair table without asking the filter again, whose answer
// would not change what happens to them.
class PairCache final : public btHashedOverlappingPairCache {
public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
    if (btBroadphasePair* known = findPair(p0, p1)) return known;
    return btHashedOverlappingPairCache::addOverlappingPair(p0, p1);
  }
};

// Each new contact manifold is marked with whether anyone listens for its contacts.
class Dispatcher final : public btCollisionDispatcher {
public:
  Dispatcher(btCollisionConfiguration* config, ContactTracker& contacts) : btCollisionDispatcher(config), contacts_(contacts) {}
  btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override {
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
    contacts_.Mark(*m);
    return m;
  }
  void releaseManifold(btPersistentManifold* m) override {
    contacts_.Forget(*m);
    btCollisionDispatcher::releaseManifold(m);
  }

private:
  ContactTracker& contacts_;
};

// Pairs stay in the broadphase while their boxes overlap; a pair that became filtered (a layer
// or kinematic change) is dropped here, with the contacts it had.
// New pairs pass the layer filter when they are made, so this callback is put in only for the
// step after some object's filter changed.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!PhysicsWorld::Get().PairAllowed(a, b)) {
    if (pair.m_algorithm) {
      btManifoldArray manifolds;
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Children of one body may sit on different layers.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const ColliderEntry*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderEntry*>(s1->getUserPointer());
  if (!a || !b) return true;
  return PhysicsWorld::Get().LayersCollide(a->layer, b->layer);
}

ColliderEntry* EntryOf(const btCollisionObjectWrapper* w) {
  // A compound child's wrapper carries the child shape; a mesh triangle's a temporary one.
  if (auto* e = static_cast<ColliderEntry*>(w->getCollisionShape()->getUserPointer())) return e;
  return PhysicsWorld::ColliderOf(w->getCollisionObject(), -1);
}

// Only a body whose solid colliders differ in material asks for this callback: each new contact
// point then gets the two colliders' own materials.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
  ColliderEntry* a = EntryOf(w0);
  ColliderEntry* b = EntryOf(w1);
  if (!a || !b) return false;
  const PhysicMaterial& ma = a->material;
  const PhysicMaterial& mb = b->material;
  cp.m_combinedFriction = PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction, mb.frictionCombine);
  cp.m_combinedRestitution = PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
  cp.m_combinedRollingFriction =
      PhysicMaterial::Combine(ma.rollingFriction, ma.frictionCombine, mb.rollingFriction, mb.frictionCombine);
  return true;
}

}  // namespace

// Every other object carries its one material in Bullet's own fields (friction, restitution,
// rolling friction) and the two combine modes in its flag word, so that Bullet's combine
// functions, called for every contact point, read nothing beyond the two objects.
namespace {
using namespace flags;

PhysicMaterialCombine ModeAt(int flags, int shift) { return static_cast<PhysicMaterialCombine>((flags >> shift) & 3); }

// Objects of other worlds in the process (tools, benchmarks) keep Bullet's defaults.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
  if (!Ours(fa) || !Ours(fb)) return btManifoldResult::calculateCombinedFriction(a, b);
  return PhysicMaterial::Combine(a->getFriction(), ModeAt(fa, kFrictionModeShift), b->getFriction(), ModeAt(fb, kFrictionModeShift));
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
  if (!Ours(fa) || !Ours(fb)) return btManifoldResult::calculateCombinedRestitution(a, b);
  return PhysicMaterial::Combine(a->getRestitution(), ModeAt(fa, kBounceModeShift), b->getRestitution(), ModeAt(fb, kBounceModeShift));
}

btScalar CombinedRollingFriction(const btCollisionObject* a, const btCollisionObject* b) {
  const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
  if (!Ours(fa) || !Ours(fb)) return btManifoldResult::calculateCombinedRollingFriction(a, b);
  return PhysicMaterial::Combine(a->getRollingFriction(), ModeAt(fa, kFrictionModeShift), b->getRollingFriction(),
                                 ModeAt(fb, kFrictionModeShift));
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: components may outlive any static destruction order.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

PhysicsWorld::PhysicsWorld() {
  BulletHeap::Install();
  filter_ = std::make_unique<LayerFilter>(*this);
  BuildWorld();
  gContactAddedCallback = &ContactAdded;
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
  gCalculateCombinedRollingFrictionCallback = &CombinedRollingFriction;
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  collisionMask_.fill(~0u);
  PlayerLoop::AddSystem(PlayerLoop::Phase::Physics, [] { PhysicsWorld::Get().Simulate(Time::fixedDeltaTime()); });
  PlayerLoop::AddSystem(PlayerLoop::Phase::BeforeFixedSteps, [] { PhysicsWorld::Get().ShowStepPoses(); });
  PlayerLoop::AddSystem(PlayerLoop::Phase::AfterFixedSteps, [] { PhysicsWorld::Get().ShowBlendedPoses(); });
}

void PhysicsWorld::BuildWorld() {
  // A fresh world has fresh pools: its contact manifolds and pairs sit together in memory in
  // the order they are made.
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  pairCache_.reset();
  dispatcher_.reset();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get(), contacts_);
  dispatcher_->setNearCallback(&NearCallback);
  // Racers are spheres and most of a course is boxes: Bullet's sphere-box test finds their
  // contact directly, where the default configuration runs the general convex test (GJK) for
  // every such pair, every step.
  sphereBox_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  boxSphere_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  boxSphere_->m_swapped = true;
  dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
  pairCache_ = std::make_unique<PairCache>();
  broadphase_ = std::make_unique<btDbvtBroadphase>(pairCache_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->getSolverInfo().m_numIterations = 6;
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(kDefaultGravity);
  world_->setLatencyMotionStateInterpolation(false);
  // Static colliders sleep and are re-boxed by hand when they move.
  world_->setForceUpdateAllAabbs(false);
}

// Filtering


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
  PutFilter(*b.body, static_cast<int>(b.solidLayers), kBody | (b.wasKinematic ? 0 : kDynamic) | (b.hasSolid ? 0 : kNoSolid),
            b.serial);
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
  const int modes = (static_cast<int>(m.frictionCombine) << kFrictionModeShift) | (static_cast<int>(m.bounceCombine) << kBounceModeShift);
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
  constexpr std::uint32_t kCollisionHooks = kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit;
  for (const auto& e : colliders_) {
    GameObject* own = e->gameObject;
    GameObject* bodyObject = e->body ? e->body->gameObject : nullptr;
    std::uint32_t hooks = 0, layers = 0;
    bool limited = false;
    e->receivers.clear();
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
        e->receivers.push_back({c.get(), h, l});
      }
    }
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

// Bodies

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

void PhysicsWorld::ComputePlacement(const BodyEntry& b, const ColliderEntry& e, Vector3& position, Quaternion& rotation) const {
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
  body.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
  body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));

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

// Colliders

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
  bool mesh = dynamic_cast<const MeshCollider*>(&c) != nullptr;
  for (Transform* t = c.transform(); t; t = t->parent()) {
    for (auto& comp : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (!rb || !rb->entry_->known) continue;
      if (!mesh) return rb;
      if (c.entry_ && !c.entry_->meshUnderBodyWarned) {
        c.entry_->meshUnderBodyWarned = true;
        log::Warn("physics", "mesh collider on '{}' is under the body of '{}'; mesh colliders stay static", c.gameObject()->name(),
                  rb->gameObject()->name());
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

// Stepping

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

void PhysicsWorld::ShowPose(BodyEntry& b, Vector3 position, Quaternion rotation) {
  Transform* t = b.transform;
  if (Transform* parent = t->parent())
    t->SetLocalPositionAndRotation(parent->InverseTransformPoint(position),
                                   Quaternion::Inverse(parent->rotation()) * rotation);
  else
    t->SetLocalPositionAndRotation(position, rotation);
  // Not a change made by the game: the next sync must not push it back to the body.
  t->SetHasChanged(false);
  if (!b.collidersOnBody)
    for (ColliderEntry* e : b.colliders) e->transform->SetHasChanged(false);
}

// After the step: the poses of the bodies the step moved go to their transforms, and
// interpolated bodies keep the poses of their last two steps. One pass, so that each body's
// data is fetched once.
void PhysicsWorld::WriteBack() {
  const std::size_t n = bodies_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The bodies sit apart in memory: ask for the next ones' data ahead of the pass.
    if (i + 8 < n) {
      const BodyEntry* ahead = bodies_[i + 8];
      __builtin_prefetch(ahead->body.get());
      __builtin_prefetch(reinterpret_cast<const char*>(ahead->body.get()) + 64);
      ahead->transform->PrefetchPose();
    }
    if (i + 16 < n) {
      __builtin_prefetch(bodies_[i + 16]);
      __builtin_prefetch(&bodies_[i + 16]->stepPosition);
    }
    BodyEntry& b = *bodies_[i];
    b.showsBlend = false;
    if (!b.inWorld) {
      b.hasStepPoses = false;
      continue;
    }
    btRigidBody& body = *b.body;
    bool moved;
    if (b.wasKinematic) {
      moved = b.writeBack;
      b.writeBack = false;
    } else {
      moved = b.activeBeforeStep || body.isActive();
      if (moved) {
        const float cap = b.maxAngularVelocity;
        btVector3 w = body.getAngularVelocity();
        if (w.length2() > cap * cap) body.setAngularVelocity(w * (cap / w.length()));
      }
    }
    if (!moved && !b.interpolate) {
      b.hasStepPoses = false;
      continue;
    }
    Vector3 p;
    Quaternion q;
    BodyPose(b, p, q);
    if (moved) {
      ShowPose(b, p, q);
      PlaceTriggers(b, body.getWorldTransform());
    }
    if (!b.interpolate) {
      b.hasStepPoses = false;
      continue;
    }
    if (b.hasStepPoses) {
      b.previousPosition = b.stepPosition;
      b.previousRotation = b.stepRotation;
    } else {
      b.previousPosition = p;
      b.previousRotation = q;
    }
    b.stepPosition = p;
    b.stepRotation = q;
    b.stepLocalPosition = b.transform->localPosition();
    b.stepLocalRotation = b.transform->localRotation();
    b.hasStepPoses = true;
  }
}

void PhysicsWorld::ShowStepPoses() {
  for (BodyEntry* bp : bodies_) {
    BodyEntry& b = *bp;
    if (!b.showsBlend) continue;
    b.showsBlend = false;
    Transform* t = b.transform;
    // A local pose the game has set since keeps that move (the step takes it up as a jump).
    // Otherwise the step's local pose comes back; a parent that moved meanwhile still carries
    // the body, since the change flag stays as it was.
    if (!b.inWorld || !(t->localPosition() == b.shownLocalPosition) || !(t->localRotation() == b.shownLocalRotation))
      continue;
    const bool changed = t->hasChanged();
    t->SetLocalPositionAndRotation(b.stepLocalPosition, b.stepLocalRotation);
    t->SetHasChanged(changed);
    if (!changed)
      for (ColliderEntry* e : b.colliders) e->transform->SetHasChanged(false);
  }
}

void PhysicsWorld::ShowBlendedPoses() {
  const double step = Time::fixedDeltaTime();
  if (step <= 0) return;
  const float f = Mathf::Clamp(static_cast<float>((Time::timeAsDouble() - Time::fixedTimeAsDouble()) / step), 0.0f, 1.0f);
  for (BodyEntry* bp : bodies_) {
    BodyEntry& b = *bp;
    if (!b.inWorld || !b.hasStepPoses || !b.interpolate) continue;
    Transform* t = b.transform;
    if (t->hasChanged()) {
      b.showsBlend = false;
      continue;
    }
    const Vector3 p = Vector3::Lerp(b.previousPosition, b.stepPosition, f);
    const Quaternion q = Quaternion::Lerp(b.previousRotation, b.stepRotation, f);
    ShowPose(b, p, q);
    b.shownLocalPosition = t->localPosition();
    b.shownLocalRotation = t->localRotation();
    b.showsBlend = true;
  }
}

void PhysicsWorld::Simulate(float dt) {
  if (dt <= 0) return;
  if (dispatching_) {
    log::Warn("physics", "a physics step was asked for from inside a contact or trigger hook; skipped");
    return;
  }
  if (dt != dampingStep_) {
    dampingStep_ = dt;
    for (BodyEntry* b : bodies_) b->body->setDamping(DampingFor(b->rb->drag_, dt), DampingFor(b->rb->angularDrag_, dt));
  }
  SyncTransforms();
  ApplyPending(dt);
  WakeTouching(movedByCode_);
  movedByCode_.clear();
  const std::uint64_t filters = filterVersion_;
  dispatcher_->setNearCallback(filtersChanged() ? &NearCallback : &btCollisionDispatcher::defaultNearCallback);
  world_->stepSimulation(dt, 1, dt);
  pairsCheckedVersion_ = filters;
  WriteBack();
  contacts_.Collect(*dispatcher_, *this);
  dispatching_ = true;
  contacts_.Dispatch();
  dispatching_ = false;
}

void PhysicsWorld::WakeTouching(const btCollisionObject* object) {
  movedByCode_.push_back(object);
  WakeTouching(movedByCode_);
  movedByCode_.pop_back();
}

void PhysicsWorld::WakeTouching(const std::vector<const btCollisionObject*>& objects) {
  if (objects.empty()) return;
  std::vector<const btCollisionObject*> sorted;
  if (objects.size() > 8) {
    sorted = objects;
    std::sort(sorted.begin(), sorted.end());
  }
  auto listed = [&objects, &sorted](const btCollisionObject* o) {
    if (!sorted.empty()) return std::binary_search(sorted.begin(), sorted.end(), o);
    return std::find(objects.begin(), objects.end(), o) != objects.end();
  };
  auto wake = [](const btCollisionObject* o) {
    const int state = o->getActivationState();
    if (!o->isStaticOrKinematicObject() && (state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION))
      const_cast<btCollisionObject*>(o)->activate(true);
  };
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (listed(a)) wake(b);
    if (listed(b)) wake(a);
  }
}

void PhysicsWorld::Reset() {
  ++layoutVersion_;
  movedByCode_.clear();
  contacts_.Reset();
  for (BodyEntry* b : bodies_) {
    ReleaseShapes(*b);
    b->restoreToWorld = false;
    b->known = false;
    b->colliders.clear();
  }
  bodies_.clear();
  while (!statics_.empty()) RemoveStatic(*statics_.back());
  for (auto& e : colliders_) e->collider->entry_ = nullptr;
  colliders_.clear();
  orphans_.clear();
  collisionMask_.fill(~0u);
  proxiesStale_ = false;
  queriesHitTriggers = true;
  // Nothing is left in the world: start over with a new one (default settings, no batched
  // pair search).
  BuildWorld();
}

void PhysicsWorld::SetBatchPairSearch(bool batch) {
  // Bullet looks for the new overlaps of a moved box at once, or (deferred) for all of them in
  // one walk over its trees during the step.
  broadphase_->m_deferedcollide = batch;
}

bool PhysicsWorld::batchPairSearch() const { return broadphase_->m_deferedcollide; }

}  // namespace roll::phys

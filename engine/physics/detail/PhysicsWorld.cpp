#include "engine/physics/detail/PhysicsWorld.h"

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

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace roll::phys {

using namespace flags;
using namespace world;

namespace {

// Layers are also each proxy's own filter bits (its group holds its layers, its mask the layers
// they collide with), so a pair on layers that never meet is turned away without reading the
// two objects; the rest of the rule needs their flag words.
class LayerFilter final : public btOverlapFilterCallback {
public:
  explicit LayerFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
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
  Dispatcher(btCollisionConfiguration* config, ContactTracker& contacts)
      : btCollisionDispatcher(config), contacts_(contacts) {}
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
  cp.m_combinedFriction =
      PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction, mb.frictionCombine);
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
  return PhysicMaterial::Combine(a->getFriction(), ModeAt(fa, kFrictionModeShift), b->getFriction(),
                                 ModeAt(fb, kFrictionModeShift));
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
  if (!Ours(fa) || !Ours(fb)) return btManifoldResult::calculateCombinedRestitution(a, b);
  return PhysicMaterial::Combine(a->getRestitution(), ModeAt(fa, kBounceModeShift), b->getRestitution(),
                                 ModeAt(fb, kBounceModeShift));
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
  world_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->getSolverInfo().m_numIterations = 6;
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(kDefaultGravity);
  world_->setLatencyMotionStateInterpolation(false);
  // Static colliders sleep and are re-boxed by hand when they move.
  world_->setForceUpdateAllAabbs(false);
  worldUsed_ = false;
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
#ifdef ROLL_CHECK_CACHES
  CheckCaches();
#endif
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

void PhysicsWorld::StartOverWhenEmpty() {
  if (!worldUsed_) return;
  if (!colliders_.empty() || !bodies_.empty() || world_->getNumCollisionObjects() != 0) return;
  const btVector3 gravity = world_->getGravity();
  const bool batch = batchPairSearch();
  BuildWorld();
  world_->setGravity(gravity);
  SetBatchPairSearch(batch);
}

void PhysicsWorld::SetBatchPairSearch(bool batch) {
  // Bullet looks for the new overlaps of a moved box at once, or (deferred) for all of them in
  // one walk over its trees during the step.
  broadphase_->m_deferedcollide = batch;
}

bool PhysicsWorld::batchPairSearch() const { return broadphase_->m_deferedcollide; }

}  // namespace roll::phys

#include "engine/physics/Physics.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace roll {

using phys::ColliderEntry;
using phys::FromBt;
using phys::ObjectTag;
using phys::PhysicsWorld;
using phys::ToBt;

namespace {

// Bullet needs finite rays; no track is this long.
constexpr float kLongestQuery = 1e5f;

bool HitTriggers(QueryTriggerInteraction qti) {
  switch (qti) {
    case QueryTriggerInteraction::Ignore: return false;
    case QueryTriggerInteraction::Collide: return true;
    default: return PhysicsWorld::Get().queriesHitTriggers;
  }
}

/// The layer mask and trigger rule of one query, applied first to whole objects (broadphase)
/// and then to each collider found.
struct QueryFilter {
  LayerMask mask;
  bool hitTriggers;

  bool Object(const btCollisionObject* o) const {
    const ObjectTag* tag = PhysicsWorld::TagOf(o);
    if (!tag) return false;
    if (tag->kind == ObjectTag::Kind::Body && !tag->body->hasSolid) return false;
    if (!hitTriggers && PhysicsWorld::Get().IsTriggerObject(*tag)) return false;
    // Layers are read as they are now, so a layer set since the last step counts already.
    if (tag->kind == ObjectTag::Kind::Static) return mask.Contains(tag->collider->collider->gameObject()->layer());
    // A body is passed on when one of its colliders may be hit; each is then checked alone.
    // Rejecting the others here spares a shape test per racer that a sensor ray passes.
    for (const ColliderEntry* e : tag->body->colliders)
      if (mask.Contains(e->collider->gameObject()->layer())) return true;
    return false;
  }
  bool Accepts(const ColliderEntry* e) const {
    if (!e) return false;
    if (e->isTrigger && !hitTriggers) return false;
    return mask.Contains(e->collider->gameObject()->layer());
  }
};

// For a compound the shape info names the child; for a mesh, the triangle.
ColliderEntry* HitCollider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info, int& triangle) {
  triangle = -1;
  if (o->getCollisionShape()->isCompound()) return PhysicsWorld::ColliderOf(o, info ? info->m_triangleIndex : -1);
  if (info && o->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) triangle = info->m_triangleIndex;
  return PhysicsWorld::ColliderOf(o, -1);
}

RaycastHit MakeHit(ColliderEntry& e, Vector3 point, Vector3 normal, float distance, int triangle) {
  RaycastHit h;
  h.point = point;
  h.normal = normal.normalized();
  h.distance = distance;
  h.collider = e.collider;
  h.rigidbody = e.collider->attachedRigidbody();
  h.transform = h.rigidbody ? h.rigidbody->transform() : e.collider->transform();
  h.triangleIndex = triangle;
  return h;
}

class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
  RayCallback(QueryFilter filter, btVector3 from, btVector3 to, bool all)
      : filter_(filter), from_(from), to_(to), all_(all) {
    // Meshes are one-sided to rays, as they are to a ray starting inside a closed mesh.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int triangle;
    ColliderEntry* e = HitCollider(r.m_collisionObject, r.m_localShapeInfo, triangle);
    if (!filter_.Accepts(e)) return m_closestHitFraction;
    if (!all_ && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btVector3 p = from_.lerp(to_, r.m_hitFraction);
    RaycastHit h = MakeHit(*e, FromBt(p), FromBt(n), (to_ - from_).length() * r.m_hitFraction, triangle);
    m_collisionObject = r.m_collisionObject;
    if (all_) {
      hits.push_back(h);
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    hits.assign(1, h);
    return r.m_hitFraction;
  }

  std::vector<RaycastHit> hits;

private:
  QueryFilter filter_;
  btVector3 from_, to_;
  bool all_;
};

class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
  SweepCallback(QueryFilter filter, float length) : filter_(filter), length_(length) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int triangle;
    ColliderEntry* e = HitCollider(r.m_hitCollisionObject, r.m_localShapeInfo, triangle);
    if (!filter_.Accepts(e)) return m_closestHitFraction;
    // Colliders the sphere already overlaps at its start are not hits.
    if (r.m_hitFraction <= 0) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    hit = MakeHit(*e, FromBt(r.m_hitPointLocal), FromBt(n), length_ * r.m_hitFraction, triangle);
    found = true;
    return r.m_hitFraction;
  }

  RaycastHit hit;
  bool found = false;

private:
  QueryFilter filter_;
  float length_;
};

// Whether the sphere (centre c, radius r, world space) touches or overlaps a convex shape of
// one of the simple kinds placed at `pose`: exact closest-point tests, no contact generation.
// -1 for any other kind of shape.
int SphereTouches(const btCollisionShape* shape, const btTransform& pose, const btVector3& c, btScalar r) {
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar reach = static_cast<const btSphereShape*>(shape)->getRadius() + r;
      return (c - pose.getOrigin()).length2() <= reach * reach;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      const btVector3 local = pose.invXform(c);
      btVector3 outside(0, 0, 0);
      for (int k = 0; k < 3; ++k) {
        if (local[k] > h[k]) outside[k] = local[k] - h[k];
        if (local[k] < -h[k]) outside[k] = local[k] + h[k];
      }
      return outside.length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* capsule = static_cast<const btCapsuleShape*>(shape);
      const int up = capsule->getUpAxis();
      const btScalar half = capsule->getHalfHeight();
      btVector3 local = pose.invXform(c);
      local[up] = local[up] > half ? local[up] - half : (local[up] < -half ? local[up] + half : 0);
      const btScalar reach = capsule->getRadius() + r;
      return local.length2() <= reach * reach;
    }
    default: return -1;
  }
}

// Bullet's own contact test of the probe against one object, for shapes without an exact test
// above (meshes): colliders with a point at or below zero distance.
class PairContacts final : public btCollisionWorld::ContactResultCallback {
public:
  PairContacts(QueryFilter filter, const btCollisionObject* probe) : filter_(filter), probe_(probe) {}

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                           int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe_ ? w1 : w0;
    auto* e = static_cast<ColliderEntry*>(other->getCollisionShape()->getUserPointer());
    if (!e) e = PhysicsWorld::ColliderOf(other->getCollisionObject(), -1);
    if (filter_.Accepts(e) && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
    return 0;
  }

  std::vector<ColliderEntry*> found;

private:
  QueryFilter filter_;
  const btCollisionObject* probe_;
};

// Every collider the sphere touches or overlaps: the broadphase finds the objects whose boxes
// meet the sphere's box, and each of their colliders that passes the filter is tested exactly.
// With `first`, stops at the first one found.
class SphereOverlap final : public btBroadphaseAabbCallback {
public:
  SphereOverlap(QueryFilter filter, btVector3 center, btScalar radius, bool first)
      : filter_(filter), center_(center), radius_(radius), first_(first) {}

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter_.Object(o)) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& pose = o->getWorldTransform();
    if (shape->isCompound()) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        auto* e = static_cast<ColliderEntry*>(compound->getChildShape(i)->getUserPointer());
        if (!filter_.Accepts(e)) continue;
        const int touches =
            SphereTouches(compound->getChildShape(i), pose * compound->getChildTransform(i), center_, radius_);
        if (touches < 0) return Exact(o);
        if (touches && Add(e->collider)) return false;
      }
      return true;
    }
    ColliderEntry* e = PhysicsWorld::ColliderOf(o, -1);
    if (!filter_.Accepts(e)) return true;
    const int touches = SphereTouches(shape, pose, center_, radius_);
    if (touches < 0) return Exact(o);
    return !(touches && Add(e->collider));
  }

  std::vector<Collider*> found;

private:
  // True when the query is done.
  bool Add(Collider* c) {
    found.push_back(c);
    return first_;
  }

  bool Exact(const btCollisionObject* o) {
    btSphereShape sphere(radius_);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), center_));
    PairContacts cb(filter_, &probe);
    PhysicsWorld::Get().world().contactPairTest(&probe, const_cast<btCollisionObject*>(o), cb);
    for (ColliderEntry* e : cb.found)
      if (Add(e->collider)) return false;
    return true;
  }

  QueryFilter filter_;
  btVector3 center_;
  btScalar radius_;
  bool first_;
};

std::vector<Collider*> Overlap(Vector3 center, float radius, LayerMask mask, QueryTriggerInteraction qti, bool first) {
  const btScalar r = std::max(radius, 1e-4f);
  const btVector3 c = ToBt(center);
  SphereOverlap cb({mask, HitTriggers(qti)}, c, r, first);
  PhysicsWorld::Get().world().getBroadphase()->aabbTest(c - btVector3(r, r, r), c + btVector3(r, r, r), cb);
  return std::move(cb.found);
}

void ReadCollisionMatrix(const JsonFile& file) {
  const auto& root = file.root;
  if (!root.is_object()) file.Fail("", "wrong type: the layer table is a JSON object");
  auto it = root.find("ignoreCollisions");
  if (it == root.end()) return;
  const std::string at = "/ignoreCollisions";
  if (!it->is_array()) file.Fail(at, "wrong type: \"ignoreCollisions\" is a list of [layer, layer] pairs");
  // Every pair is checked before any is applied, so a bad file changes nothing.
  std::vector<std::pair<int, int>> pairs;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const auto& pair = (*it)[i];
    const std::string pairAt = ChildPointer(at, i);
    if (!pair.is_array() || pair.size() != 2) file.Fail(pairAt, "wrong type: a pair is a list of two layer names");
    int layers[2];
    for (std::size_t k = 0; k < 2; ++k) {
      const std::string nameAt = ChildPointer(pairAt, k);
      if (!pair[k].is_string()) file.Fail(nameAt, "wrong type: a layer name is a string");
      layers[k] = Layers::NameToLayer(pair[k].get<std::string>());
      if (layers[k] < 0) file.Fail(nameAt, "unknown layer '" + pair[k].get<std::string>() + "'");
    }
    pairs.emplace_back(layers[0], layers[1]);
  }
  for (auto [a, b] : pairs) PhysicsWorld::Get().IgnoreLayerCollision(a, b, true);
}

}  // namespace

Vector3 Physics::gravity() { return FromBt(PhysicsWorld::Get().world().getGravity()); }

void Physics::SetGravity(Vector3 g) {
  auto& w = PhysicsWorld::Get();
  w.world().setGravity(ToBt(g));
  // Bodies that had fallen asleep under the old gravity feel the new one.
  for (auto* b : w.bodies())
    if (b->inWorld && !b->wasKinematic) b->body->activate(true);
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore); }

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !PhysicsWorld::Get().LayersCollide(a, b);
}

void Physics::LoadCollisionMatrix(const std::string& file) {
  if (ContentLoader::initialized()) {
    ReadCollisionMatrix(*ContentLoader::Get().ParseFile(file));
    return;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file, "", "missing file: cannot open " + file);
  std::ostringstream text;
  text << in.rdbuf();
  ReadCollisionMatrix(*JsonFile::Parse(text.str(), file));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction qti) {
  Vector3 dir = direction.normalized();
  if (dir == Vector3() || !(maxDistance > 0)) return false;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * std::min(maxDistance, kLongestQuery));
  RayCallback cb({layerMask, HitTriggers(qti)}, from, to, false);
  PhysicsWorld::Get().world().rayTest(from, to, cb);
  if (cb.hits.empty()) return false;
  hit = cb.hits.front();
  return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask, QueryTriggerInteraction qti) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, qti);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction qti) {
  Vector3 dir = direction.normalized();
  if (dir == Vector3() || !(maxDistance > 0)) return {};
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * std::min(maxDistance, kLongestQuery));
  RayCallback cb({layerMask, HitTriggers(qti)}, from, to, true);
  PhysicsWorld::Get().world().rayTest(from, to, cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return std::move(cb.hits);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask, QueryTriggerInteraction qti) {
  Vector3 dir = direction.normalized();
  if (dir == Vector3() || !(maxDistance > 0)) return false;
  float length = std::min(maxDistance, kLongestQuery);
  btSphereShape sphere(std::max(radius, 1e-4f));
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  SweepCallback cb({layerMask, HitTriggers(qti)}, length);
  PhysicsWorld::Get().world().convexSweepTest(&sphere, from, to, cb);
  if (!cb.found) return false;
  hit = cb.hit;
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, LayerMask layerMask, QueryTriggerInteraction qti) {
  return Overlap(center, radius, layerMask, qti, false);
}

bool Physics::CheckSphere(Vector3 center, float radius, LayerMask layerMask, QueryTriggerInteraction qti) {
  return !Overlap(center, radius, layerMask, qti, true).empty();
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

void Physics::Simulate(float seconds) { PhysicsWorld::Get().Simulate(seconds); }

void Physics::ForEachCollider(const std::function<void(Collider&, const ColliderShape&)>& visit) {
  // A snapshot: the visitor may switch colliders off.
  std::vector<Ref<Collider>> all;
  for (auto& e : PhysicsWorld::Get().colliders()) all.emplace_back(e->collider);
  for (auto& r : all)
    if (Collider* c = r.get()) visit(*c, c->worldShape());
}

void Physics::Reset() { PhysicsWorld::Get().Reset(); }

}  // namespace roll

#include "engine/physics/Physics.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/detail/ShapeQueries.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace roll {

using phys::ColliderEntry;
using phys::FromBt;
using phys::ObjectTag;
using phys::PhysicsWorld;
using phys::RayHits;
using phys::SphereTouches;
using phys::ToBt;

namespace {

// Bullet needs finite rays; no track is this long.
constexpr float kLongestQuery = 1e5f;

// Turns the caller's choice into a yes or no when the query starts; anything but the two explicit
// values follows the world-wide `queriesHitTriggers` setting.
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

  // Cheap first pass over a whole object. For a body, true only means that some collider may
  // count: one with colliders on layers 3 and 8 passes a mask of layer 8 alone, and `Accepts` then
  // turns away the collider on layer 3.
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
  // Final word on one collider, needed even after `Object` said yes, since that answer can rest on
  // a sibling. A null entry is refused, so callers may pass on a failed lookup unchecked.
  bool Accepts(const ColliderEntry* e) const {
    if (!e) return false;
    if (e->isTrigger && !hitTriggers) return false;
    return mask.Contains(e->collider->gameObject()->layer());
  }
};

// For a compound the shape info names the child; for a mesh, the triangle.
ColliderEntry* HitCollider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info, int& triangle) {
  // Set before any return, because `SweepCallback` passes in an uninitialised variable.
  triangle = -1;
  if (o->getCollisionShape()->isCompound()) return PhysicsWorld::ColliderOf(o, info ? info->m_triangleIndex : -1);
  if (info && o->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) triangle = info->m_triangleIndex;
  return PhysicsWorld::ColliderOf(o, -1);
}

// Fills a hit from the collider's entry. For a collider on a body, `transform` is the body's and
// not the collider's own; a static collider leaves `rigidbody` null.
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

// One ray's hits, gathered object by object: the closest one, or every one. Sphere and box
// colliders are tested exactly here; other shapes (capsules, meshes) go through Bullet's test
// of that one shape.
class RayQuery {
public:
  RayQuery(QueryFilter filter, btVector3 from, btVector3 to, bool all)
      : filter_(filter), from_(from), to_(to), all_(all) {}

  // Called once per candidate object. A compound is taken apart and each child is tested on its
  // own, so a child that the filter refuses can't hide an accepted one behind it.
  void Test(const btCollisionObject* o) {
    if (!filter_.Object(o)) return;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& pose = o->getWorldTransform();
    if (!shape->isCompound()) {
      ColliderEntry* e = PhysicsWorld::ColliderOf(o, -1);
      if (filter_.Accepts(e)) TestShape(o, shape, pose, e);
      return;
    }
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      auto* e = static_cast<ColliderEntry*>(compound->getChildShape(i)->getUserPointer());
      // Child transforms are relative to the compound, so the object's pose goes on the left.
      if (filter_.Accepts(e)) TestShape(o, compound->getChildShape(i), pose * compound->getChildTransform(i), e);
    }
  }

  bool found() const { return best_ != nullptr; }
  /// The closest hit, once `found()`.
  RaycastHit Closest() const {
    return MakeHit(*best_, FromBt(from_.lerp(to_, fraction_)), FromBt(normal_), (to_ - from_).length() * fraction_,
                   triangle_);
  }
  std::vector<RaycastHit> hits;  // every hit, when asked for all

private:
  // Forwards Bullet's hits on one shape, with the collider already known.
  struct ShapeCallback final : btCollisionWorld::RayResultCallback {
    ShapeCallback(RayQuery& q, ColliderEntry* e, const btTransform& pose) : query(q), entry(e), basis(pose.getBasis()) {
      // Meshes are one-sided to rays, as they are to a ray starting inside a closed mesh.
      m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      int triangle = -1;
      if (r.m_localShapeInfo &&
          r.m_collisionObject->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        triangle = r.m_localShapeInfo->m_triangleIndex;
      query.Add(entry, r.m_hitFraction, normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal, triangle);
      return m_closestHitFraction;
    }
    RayQuery& query;
    ColliderEntry* entry;
    btMatrix3x3 basis;
  };

  void TestShape(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose, ColliderEntry* e) {
    btScalar fraction;
    btVector3 normal;
    const int hit = RayHits(shape, pose, from_, to_, fraction, normal);
    if (hit > 0) Add(e, fraction, normal, -1);
    if (hit >= 0) return;
    ShapeCallback cb(*this, e, o->getWorldTransform());
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                    btTransform(btQuaternion::getIdentity(), to_), const_cast<btCollisionObject*>(o),
                                    shape, pose, cb);
  }

  void Add(ColliderEntry* e, btScalar fraction, const btVector3& normal, int triangle) {
    if (all_) {
      hits.push_back(
          MakeHit(*e, FromBt(from_.lerp(to_, fraction)), FromBt(normal), (to_ - from_).length() * fraction, triangle));
      return;
    }
    if (fraction >= fraction_) return;
    fraction_ = fraction;
    normal_ = normal;
    best_ = e;
    triangle_ = triangle;
  }

  QueryFilter filter_;
  btVector3 from_, to_;
  bool all_;
  ColliderEntry* best_ = nullptr;
  btScalar fraction_ = 1;
  btVector3 normal_;
  int triangle_ = -1;
};

// Walks the broadphase along one ray.
class RayWalk final : public btBroadphaseRayCallback {
public:
  RayWalk(RayQuery& query, const btVector3& from, const btVector3& to) : query_(query) {
    btVector3 dir = (to - from).normalized();
    // A zero component would divide by zero, so it gets a huge inverse instead. A ray from (0, 0,
    // 0) to (0, 0, 20) has direction (0, 0, 1), inverse (BT_LARGE_FLOAT, BT_LARGE_FLOAT, 1), signs
    // of 0 and an `m_lambda_max` of 20, its length.
    for (int k = 0; k < 3; ++k) m_rayDirectionInverse[k] = dir[k] == 0 ? BT_LARGE_FLOAT : 1 / dir[k];
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // The limit isn't shortened after a hit, so objects may come in whatever order; the query
    // keeps the nearest itself.
    query_.Test(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

private:
  RayQuery& query_;
};

// Collects the objects whose boxes meet a box and that the filter lets through.
class BoxGather final : public btBroadphaseAabbCallback {
public:
  BoxGather(QueryFilter filter, std::vector<const btCollisionObject*>& out) : filter_(filter), out_(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (filter_.Object(o)) out_.push_back(o);
    return true;
  }

private:
  QueryFilter filter_;
  std::vector<const btCollisionObject*>& out_;
};

// Whether the segment passes through (or starts inside) the box.
bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi) {
  // Clips the segment against each pair of faces and keeps the stretch that is inside all of them.
  // From x = 0 to x = 10, faces at 2 and 4 leave 0.2 to 0.4; if another axis leaves 0.5 to 0.9,
  // the stretch is empty and the box is missed.
  const btVector3 d = to - from;
  btScalar enter = 0, exit = 1;
  for (int k = 0; k < 3; ++k) {
    // Parallel to these faces: there is nothing to divide by, so the start point alone decides,
    // and a point on a face counts as inside.
    if (d[k] == 0) {
      if (from[k] < lo[k] || from[k] > hi[k]) return false;
      continue;
    }
    btScalar t0 = (lo[k] - from[k]) / d[k], t1 = (hi[k] - from[k]) / d[k];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  return true;
}

// Builds the finite segment for a ray, or returns false when there is none: a direction that
// normalises to zero, or a distance that is zero, negative or NaN. Writing the test as
// `!(maxDistance > 0)` is what catches NaN. An infinite distance is cut to `kLongestQuery`. `from`
// and `to` are set only on true.
bool RaySegment(Vector3 origin, Vector3 direction, float maxDistance, btVector3& from, btVector3& to) {
  Vector3 dir = direction.normalized();
  if (dir == Vector3() || !(maxDistance > 0)) return false;
  from = ToBt(origin);
  to = ToBt(origin + dir * std::min(maxDistance, kLongestQuery));
  return true;
}

// Keeps the nearest hit of a moving sphere. Bullet calls `needsCollision` before testing an object
// and `addSingleResult` for each hit it finds; returning the old limit ignores a hit, and
// returning the new one spares Bullet anything farther.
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
    // The distance is how far the sphere's centre has moved, not how far the contact point lies
    // from the start: a quarter of a 20-unit sweep gives 5.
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

// Bullet's own contact test of the probe against one object, for shapes without an exact test
// above (meshes): colliders with a point at or below zero distance.
class PairContacts final : public btCollisionWorld::ContactResultCallback {
public:
  PairContacts(QueryFilter filter, const btCollisionObject* probe) : filter_(filter), probe_(probe) {}

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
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
    // Below zero means no exact test exists for this shape, and `Exact` asks Bullet about the
    // whole object instead.
    const int touches = SphereTouches(shape, pose, center_, radius_);
    if (touches < 0) return Exact(o);
    // `Add` returns true when the query is done, while `process` returns true to go on, hence the
    // negation.
    return !(touches && Add(e->collider));
  }

  std::vector<Collider*> found;

private:
  // True when the query is done.
  bool Add(Collider* c) {
    found.push_back(c);
    return first_;
  }

  // Places a temporary sphere at the query's centre and collects its contacts with this one
  // object. The probe is never added to the world and points at `sphere` without owning it, so
  // both live only for this call.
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
  // Zero and negative radii become a tiny sphere, so they work as a test of one point.
  const btScalar r = std::max(radius, 1e-4f);
  const btVector3 c = ToBt(center);
  SphereOverlap cb({mask, HitTriggers(qti)}, c, r, first);
  PhysicsWorld::Get().world().getBroadphase()->aabbTest(c - btVector3(r, r, r), c + btVector3(r, r, r), cb);
  // A member of a local object isn't moved on return by itself, and without `std::move` the list
  // would be copied.
  return std::move(cb.found);
}

// Reads pairs of layer names and makes the two layers of each pair ignore one another. Pairs are
// only ever added: those set earlier stay, and a file without "ignoreCollisions" changes nothing.
// The code after each check relies on it having passed, so `Fail` must not return.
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

bool Physics::batchPairSearch() { return PhysicsWorld::Get().batchPairSearch(); }
void Physics::SetBatchPairSearch(bool batch) { PhysicsWorld::Get().SetBatchPairSearch(batch); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // Layers run from 0 to 31. A number outside that range is reported as not ignored and never
  // reaches the world's table.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !PhysicsWorld::Get().LayersCollide(a, b);
}

void Physics::LoadCollisionMatrix(const std::string& file) {
  if (ContentLoader::initialized()) {
    ReadCollisionMatrix(*ContentLoader::Get().ParseFile(file));
    return;
  }
  ReadCollisionMatrix(*JsonFile::Parse(ContentLoader::ReadDiskFile(file, file), file));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction qti) {
  btVector3 from, to;
  // On every false return `hit` keeps what the caller had in it.
  if (!RaySegment(origin, direction, maxDistance, from, to)) return false;
  RayQuery query({layerMask, HitTriggers(qti)}, from, to, false);
  RayWalk walk(query, from, to);
  PhysicsWorld::Get().world().getBroadphase()->rayTest(from, to, walk);
  if (!query.found()) return false;
  hit = query.Closest();
  return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction qti) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, qti);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction qti) {
  btVector3 from, to;
  if (!RaySegment(origin, direction, maxDistance, from, to)) return {};
  RayQuery query({layerMask, HitTriggers(qti)}, from, to, true);
  RayWalk walk(query, from, to);
  PhysicsWorld::Get().world().getBroadphase()->rayTest(from, to, walk);
  std::sort(query.hits.begin(), query.hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return std::move(query.hits);
}

// Shares one broadphase search between all rays: it gathers the objects that meet a box around
// every usable ray, then tries each ray against that list. This suits rays that lie close
// together, since widely spread ones share a large box that can catch many objects. Results line
// up by index, and entries of `hits` beyond the number of rays are left alone.
void Physics::RaycastBatch(std::span<const RaycastCommand> rays, std::span<RaycastHit> hits, LayerMask layerMask,
                           QueryTriggerInteraction qti) {
  ROLL_ASSERT(hits.size() >= rays.size(), "RaycastBatch needs a hit for every ray");
  const QueryFilter filter{layerMask, HitTriggers(qti)};
  // Keeps its memory between calls on the same thread. The pointers in it are only good for the
  // current call, so it is cleared at the start.
  thread_local std::vector<const btCollisionObject*> near;
  near.clear();
  // An inverted box that the first usable ray sets; without such a ray it stays inverted, so `any`
  // guards the search.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  std::size_t any = 0;
  for (const RaycastCommand& r : rays) {
    btVector3 from, to;
    if (!RaySegment(r.origin, r.direction, r.maxDistance, from, to)) continue;
    lo.setMin(from);
    lo.setMin(to);
    hi.setMax(from);
    hi.setMax(to);
    ++any;
  }
  if (any) {
    BoxGather gather(filter, near);
    PhysicsWorld::Get().world().getBroadphase()->aabbTest(lo, hi, gather);
  }
  for (std::size_t i = 0; i < rays.size(); ++i) {
    // A ray that hits nothing, or can't be used, must not leave a stale result in the caller's
    // array.
    hits[i] = RaycastHit();
    btVector3 from, to;
    if (near.empty() || !RaySegment(rays[i].origin, rays[i].direction, rays[i].maxDistance, from, to)) continue;
    RayQuery query(filter, from, to, false);
    for (const btCollisionObject* o : near) {
      const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      if (SegmentMeetsBox(from, to, proxy->m_aabbMin, proxy->m_aabbMax)) query.Test(o);
    }
    if (query.found()) hits[i] = query.Closest();
  }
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

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction qti) {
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
  // The null check covers colliders that an earlier visit destroyed while they were still waiting
  // in the list.
  for (auto& r : all)
    if (Collider* c = r.get()) visit(*c, c->worldShape());
}

void Physics::Reset() { PhysicsWorld::Get().Reset(); }

}  // namespace roll

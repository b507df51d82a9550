#pragma once

// The Bullet world behind `Physics`, `Rigidbody` and the colliders. Internal to the physics
// module: game code never includes this header.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/detail/BodyEntry.h"
#include "engine/physics/detail/ColliderEntry.h"
#include "engine/physics/detail/ContactTracker.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <array>
#include <memory>
#include <vector>

namespace roll {
class Collider;
class Rigidbody;
class Transform;
}  // namespace roll

namespace roll::phys {

/// The flag word of each of our collision objects (its user index 2): what the pair filter,
/// the material combine functions and the contact pass need, read without leaving the object.
namespace flags {
constexpr int kOurs = 0x5A000000;
constexpr int kMarkMask = 0x7F000000;
constexpr int kBody = 1;  // a Rigidbody's object (solid colliders or triggers)
constexpr int kTrigger = 2;
constexpr int kDynamic = 4;
constexpr int kNoSolid = 8;
constexpr int kFrictionModeShift = 8;
constexpr int kBounceModeShift = 10;
constexpr int kMaterialModes = (3 << kFrictionModeShift) | (3 << kBounceModeShift);
/// The contact and trigger hooks of the colliders behind the object: `kHookContacts` (bits 4
/// to 9 of a hook mask) moved up to bits 12 to 17, above the material modes.
constexpr int kHookShift = 8;
constexpr int kHooks = static_cast<int>(kHookContacts) << kHookShift;

inline bool Ours(int f) { return (f & kMarkMask) == kOurs; }
inline std::uint32_t Hooks(int f) { return static_cast<std::uint32_t>(f & kHooks) >> kHookShift; }
}  // namespace flags

class PhysicsWorld {
public:
  static PhysicsWorld& Get();

  btDiscreteDynamicsWorld& world() { return *world_; }

  // Rigidbody lifetime: known from Awake to OnDestroy; in the world while also active.
  void AddBody(Rigidbody& rb);
  /// `quiet`: called from a destructor, where the hierarchy may be half gone; the colliders
  /// left behind find their new owner at the next sync.
  void RemoveBody(Rigidbody& rb, bool quiet = false);
  void RefreshBody(Rigidbody& rb);
  /// Applies the component's settings (mass, drag, kinematic, ...) to its Bullet body.
  void ConfigureBody(BodyEntry& b);
  /// Rebuilds the body's shapes after its colliders or their placement changed.
  void RebuildBody(BodyEntry& b);
  void SetCenterOfMass(BodyEntry& b, bool set, Vector3 com);
  /// Moves the body to an origin pose without giving it a velocity.
  void Teleport(BodyEntry& b, Vector3 position, Quaternion rotation);
  /// The origin pose the simulation has for the body.
  void BodyPose(const BodyEntry& b, Vector3& position, Quaternion& rotation) const;

  // Colliders: in the world while enabled on an active object.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c, bool quiet = false);
  void ColliderChanged(Collider& c);
  /// Takes up the collider's new material for the contacts found from the next step on.
  void MaterialChanged(Collider& c);

  void SyncTransforms();
  void Simulate(float dt);
  /// Interpolated bodies: puts back the last step's pose before the frame's physics steps, so
  /// the fixed hooks and the step see the simulation's own pose.
  void ShowStepPoses();
  /// Interpolated bodies: after the frame's physics steps, shows the pose between the last two
  /// steps that matches the frame's time, so motion at 50 steps a second draws smoothly at any
  /// frame rate (one step behind the simulation at most).
  void ShowBlendedPoses();
  void Reset();
  /// Once everything has left the world, the next object comes into a new Bullet world (with
  /// the same settings): Bullet's trees, pair cache and pools keep traces of what was in them,
  /// and a scene must simulate the same whatever scenes came before it.
  void StartOverWhenEmpty();

  std::uint32_t CollisionMask(int layer) const { return collisionMask_[static_cast<std::size_t>(layer & 31)]; }
  bool LayersCollide(int a, int b) const { return (CollisionMask(a) >> (b & 31)) & 1u; }
  void IgnoreLayerCollision(int a, int b, bool ignore);
  /// The broadphase mask of an object on `layers`: the layers any of them collides with.
  int FilterMask(std::uint32_t layers) const;
  bool queriesHitTriggers = true;
  void SetBatchPairSearch(bool batch);
  bool batchPairSearch() const;

  /// Whether two collision objects may touch: one needs a body, solid pairs a dynamic one,
  /// and some of their layers must collide.
  bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  /// The pair rule without the layers.
  bool KindsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const;
  bool dispatching() const { return dispatching_; }
  /// Whether some object's filter (layers, kinematic, body) or the collision matrix changed
  /// since the broadphase pairs were last checked against them.
  bool filtersChanged() const { return filterVersion_ != pairsCheckedVersion_; }
  /// Changes whenever some object's filter or the collision matrix changes.
  std::uint64_t filterVersion() const { return filterVersion_; }
  /// Changes whenever RefreshHooks finds that the hooks may have changed, or the layer some
  /// body's contacts report changes.
  std::uint64_t hooksVersion() const { return hooksVersion_; }
  static const ObjectTag* TagOf(const btCollisionObject* o) {
    return static_cast<const ObjectTag*>(o->getUserPointer());
  }
  /// The collider behind a collision object, with `child` the compound child index.
  static ColliderEntry* ColliderOf(const btCollisionObject* o, int child) {
    const btCollisionShape* s = o->getCollisionShape();
    if (s->isCompound()) {
      auto* c = static_cast<const btCompoundShape*>(s);
      if (child < 0 || child >= c->getNumChildShapes()) return nullptr;
      return static_cast<ColliderEntry*>(c->getChildShape(child)->getUserPointer());
    }
    return static_cast<ColliderEntry*>(s->getUserPointer());
  }
  /// The collider's entry while it is in the world, or null.
  static const ColliderEntry* EntryOf(const Collider& c);
  std::uint32_t LayerBits(const ObjectTag& t) const;
  bool IsTriggerObject(const ObjectTag& t) const;

  /// Brings every collider's and object's hooks up to date when a component list or the
  /// colliders' layout changed since the last call; true when some collider has a contact or
  /// trigger hook.
  bool RefreshHooks();
  /// Recomputes what the counters above keep cached (each collider's contact receivers and
  /// hooks, each object's filter stamp and broadphase filter bits, and, while the filters are
  /// current, that every broadphase pair may touch) and stops the program with the first
  /// difference. The world runs it every step in debug and sanitizer builds
  /// (ROLL_CHECK_CACHES), so a cache a change forgot to invalidate fails the tests loudly.
  void CheckCaches() const;
  /// The layer bit the contacts of an object report to the other side's collision hooks:
  /// its body's object's layer, or a static collider's own.
  static std::uint32_t ReportedLayerBit(const ObjectTag& t);
  /// The contact and trigger hooks on `e`'s side that hear of contacts with `other`: the
  /// collision hooks of components whose collision hook layers hold the layer `other` reports.
  static std::uint32_t HooksToward(const ColliderEntry& e, const ColliderEntry& other);
  /// Whether the hooks of the last RefreshHooks still hold (no component list or layout change since).
  bool HooksCurrent() const {
    return hooksComponents_ == GameObject::componentListChanges() && hooksLayout_ == layoutVersion_;
  }

  const std::vector<std::unique_ptr<ColliderEntry>>& colliders() const { return colliders_; }
  /// Changes whenever a collider joins or leaves a body or the world.
  std::uint64_t layoutVersion() const { return layoutVersion_; }
  const std::vector<BodyEntry*>& bodies() const { return bodies_; }

private:
  PhysicsWorld();
  /// Makes the Bullet world with the engine's settings, dropping the previous one.
  void BuildWorld();

  void Attach(ColliderEntry& c);
  void Detach(ColliderEntry& c);
  Rigidbody* FindBody(const Collider& c) const;
  void BuildColliderShape(ColliderEntry& c);
  void PlaceStatic(ColliderEntry& c);
  void AddStatic(ColliderEntry& c);
  void RemoveStatic(ColliderEntry& c);
  void PutBodyInWorld(BodyEntry& b);
  void TakeBodyOutOfWorld(BodyEntry& b);
  void SetActivation(BodyEntry& b);
  void StampFilter(BodyEntry& b);
  void StampFilter(ColliderEntry& e);
  /// Gives the object's broadphase proxy, if any, the layers its filter word holds.
  void PutProxyFilter(btCollisionObject& o) const;
  /// Puts the material of the object's colliders where Bullet's combine functions read it; a
  /// body whose solid colliders differ in material asks for a callback per contact point.
  void StampMaterial(BodyEntry& b);
  void StampMaterial(ColliderEntry& e);
  /// Takes the body out of the world and off every collider shape; `RebuildBody` puts it back.
  void ReleaseShapes(BodyEntry& b);
  void ComputePlacement(const BodyEntry& b, const ColliderEntry& e, Vector3& position, Quaternion& rotation) const;
  void PlaceTriggers(BodyEntry& b, const btTransform& center);
  bool PlacementChanged(BodyEntry& b) const;
  /// Moves a compound's children to their colliders' new places without a rebuild; false when
  /// a rebuild is needed.
  bool MoveChildren(BodyEntry& b);
  void ApplyPending(float dt);
  /// Writes a world pose to the body's transform (as local values under its parent) without
  /// marking it, or its colliders' transforms, as changed by the game.
  void ShowPose(BodyEntry& b, Vector3 position, Quaternion rotation);
  void WriteBack();
  /// The receivers of `e`'s contacts on its own object and its body's object, and the hooks
  /// and collision hook layers they add up to.
  static void CollectReceivers(const ColliderEntry& e, std::vector<ColliderEntry::Receiver>& receivers,
                               std::uint32_t& hooks, std::uint32_t& layers, bool& limited);
  void RefreshProxies();
  /// Wakes the sleeping dynamic bodies that touch any of `objects`; called before they leave
  /// the world and after they are moved by code, so nothing is left resting on air.
  void WakeTouching(const std::vector<const btCollisionObject*>& objects);
  void WakeTouching(const btCollisionObject* object);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_, boxSphere_;  // outlive the dispatcher
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btHashedOverlappingPairCache> pairCache_;  // outlives the broadphase
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<BodyEntry*> bodies_;
  std::vector<ColliderEntry*> statics_;  // colliders without a body
  std::vector<std::unique_ptr<ColliderEntry>> colliders_;
  std::vector<ColliderEntry*> orphans_;                // lost their body inside a destructor
  std::vector<const btCollisionObject*> movedByCode_;  // to wake what rests on them before the step
  std::uint32_t nextColliderId_ = 1;
  std::uint64_t layoutVersion_ = 0;
  std::uint64_t filterVersion_ = 1;
  std::uint64_t pairsCheckedVersion_ = 0;
  std::array<std::uint32_t, 32> collisionMask_;
  bool proxiesStale_ = false;
  bool worldUsed_ = false;  // something has been in the Bullet world since it was built
  float dampingStep_ = 0;
  bool dispatching_ = false;
  std::uint64_t syncedState_ = ~std::uint64_t(0);  // layer and activity changes at the last sync
  bool anyHook_ = false;
  std::uint64_t hooksVersion_ = 0;
  std::uint64_t hooksComponents_ = ~std::uint64_t(0);  // the versions RefreshHooks last saw
  std::uint64_t hooksLayout_ = ~std::uint64_t(0);
  std::uint64_t hooksLayers_ = ~std::uint64_t(0);
  ContactTracker contacts_;
};

}  // namespace roll::phys

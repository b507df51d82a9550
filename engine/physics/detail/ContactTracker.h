#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <vector>

class btCollisionDispatcher;
class btCollisionObject;
class btPersistentManifold;
class btManifoldPoint;

namespace roll {
class Collider;
class Rigidbody;
}  // namespace roll

namespace roll::phys {

class PhysicsWorld;
struct ColliderEntry;

/// Keeps the set of touching collider pairs from one step to the next and turns the changes
/// into Enter / Stay / Exit hooks. Only pairs with a component that overrides a hook of their
/// kind (contact or trigger) on one side are tracked, and a Stay event is made only for a pair
/// where some component listens for it: resting and packed bodies cost a table lookup per
/// touching pair, and nothing at all when nobody listens.
class ContactTracker {
public:
  /// Reads the touching pairs from the step's contact manifolds.
  void Collect(btCollisionDispatcher& dispatcher, PhysicsWorld& world);
  /// Calls the hooks collected by the last `Collect`, on the game thread.
  void Dispatch();
  void Reset();

  /// Whether anyone listens for the contacts of two objects of the kind they make (contact or
  /// trigger), from their flag words alone. Every manifold keeps this answer from its creation
  /// (`Mark`) until the hooks or filters change, so that the contact pass passes over the
  /// quiet ones without reading their objects.
  static bool Listens(const btCollisionObject* o0, const btCollisionObject* o1);
  /// Called as Bullet makes a manifold: the listened ones are kept in a list of their own, so
  /// that the contact pass reads no other manifold.
  void Mark(btPersistentManifold& m);
  /// Called as Bullet lets go of a manifold, so that no pair names it any longer.
  void Forget(btPersistentManifold& m);

private:
  enum class Phase { Enter, Stay, Exit };

  struct Pair {
    std::uint64_t key = 0;  // the two collider ids, the smaller one high
    Ref<Collider> a, b;     // a has the smaller collider id
    Ref<Rigidbody> bodyA, bodyB;
    const void* bodyEntryA = nullptr;  // to notice a change of body without touching the objects
    const void* bodyEntryB = nullptr;
    bool trigger = false;
    std::uint64_t stamp = 0;
    std::size_t event = 0;
    std::uint64_t eventStamp = 0;
    std::uint32_t hooks = 0;  // both sides' contact and trigger hooks, at the last touch
    // The colliders at the last touch, and the manifold between two plain shapes that finds
    // this pair without a look-up (its objects, and so these colliders, live as long as it).
    ColliderEntry* entryA = nullptr;
    ColliderEntry* entryB = nullptr;
    btPersistentManifold* manifold = nullptr;
    bool manifoldFlipped = false;  // a is the manifold's second object's collider
  };

  struct Event {
    Phase phase = Phase::Enter;
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    std::vector<ContactPoint> contacts;  // normals toward a
    Vector3 relativeVelocity;            // a's minus b's
    Vector3 impulse;                     // on a
    const void* bodyEntryA = nullptr;
    const void* bodyEntryB = nullptr;
  };

  Pair& Touch(std::uint64_t key, ColliderEntry& a, ColliderEntry& b, bool trigger);
  Pair& TouchAt(std::size_t index, bool inserted, ColliderEntry& a, ColliderEntry& b, bool trigger);
  /// The touch of the pair a remembered manifold names.
  void TouchKnown(std::size_t index, const btPersistentManifold& m, PhysicsWorld& world);
  std::size_t PairOf(const btPersistentManifold& m) const;
  void Remember(std::size_t index, btPersistentManifold& m, bool flip);
  Event& NewEvent(Phase phase, const Pair& pair);
  void Deliver(Event& e, bool toA);
  static void AddPoint(Event& event, const btManifoldPoint& pt, bool flip);

  // The touching pairs: a dense list, indexed by an open-addressed table of list positions + 1
  // (0 = free slot), at most half full.
  static constexpr std::size_t kNone = ~std::size_t(0);
  std::size_t Find(std::uint64_t key) const;
  std::size_t Insert(std::uint64_t key);
  void Erase(std::size_t index);
  void Grow();
  std::size_t SlotOf(std::uint64_t key) const;

  std::vector<Pair> pairs_;
  std::vector<std::uint32_t> slots_;
  int slotBits_ = 0;
  std::vector<Event> events_;  // reused; the first `eventCount_` are live
  std::size_t eventCount_ = 0;
  std::uint64_t stamp_ = 0;
  std::size_t touched_ = 0;  // pairs seen this step
  void Unlist(btPersistentManifold& m);
  /// Sorts the listened manifolds into the order of Bullet's manifold list, which is the order
  /// the hooks are called in.
  void ListInDispatcherOrder();

  std::vector<btPersistentManifold*> listed_;      // every manifold with listeners
  std::vector<btPersistentManifold*> listened_;    // those with points this step
  std::uint64_t markedHooks_ = ~std::uint64_t(0);  // the hook and filter versions the marks hold for
  std::uint64_t markedFilters_ = ~std::uint64_t(0);
  bool marksCurrent_ = false;  // no hook or filter changed since the last pass
  Collision collision_;
  std::vector<Ref<Component>> receivers_;
};

}  // namespace roll::phys

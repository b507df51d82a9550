#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class btCollisionDispatcher;

namespace roll {
class Collider;
class Rigidbody;
}  // namespace roll

namespace roll::phys {

class PhysicsWorld;
struct ColliderEntry;

/// Keeps the set of touching collider pairs from one step to the next and turns the changes
/// into Enter / Stay / Exit hooks.
class ContactTracker {
public:
  /// Reads the touching pairs from the step's contact manifolds.
  void Collect(btCollisionDispatcher& dispatcher, PhysicsWorld& world);
  /// Calls the hooks collected by the last `Collect`, on the game thread.
  void Dispatch();
  void Reset();

private:
  enum class Phase { Enter, Stay, Exit };

  struct Pair {
    Ref<Collider> a, b;  // a has the smaller collider id
    Ref<Rigidbody> bodyA, bodyB;
    const void* bodyEntryA = nullptr;  // to notice a change of body without touching the objects
    const void* bodyEntryB = nullptr;
    bool trigger = false;
    std::uint64_t stamp = 0;
    std::size_t event = 0;
    std::uint64_t eventStamp = 0;
  };

  struct Event {
    Phase phase = Phase::Enter;
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    std::vector<ContactPoint> contacts;  // normals toward a
    Vector3 relativeVelocity;            // a's minus b's
    Vector3 impulse;                     // on a
  };

  Pair& Touch(std::uint64_t key, ColliderEntry& a, ColliderEntry& b, bool trigger);
  Event& NewEvent(Phase phase, const Pair& pair);
  void Deliver(Event& e, bool toA);

  std::unordered_map<std::uint64_t, Pair> pairs_;
  std::vector<Event> events_;  // reused; the first `eventCount_` are live
  std::size_t eventCount_ = 0;
  std::uint64_t stamp_ = 0;
  std::size_t touched_ = 0;  // pairs seen this step
  Collision collision_;
  std::vector<Ref<Component>> receivers_;
};

}  // namespace roll::phys

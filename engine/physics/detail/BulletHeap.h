#pragma once

#include <cstddef>

namespace roll::phys {

/// Where Bullet takes the memory for what the engine puts into its world, and the engine its
/// records of bodies and colliders. Bodies, shapes, broadphase proxies and tree nodes made one
/// after the other then lie side by side, in slots of their own size, instead of among the
/// game objects they were made with: the step walks all of them every time, and scattered
/// they cost it a cache miss each. A request takes the free slot lowest in memory, so that a
/// world made after another was cleared lies in order again.
///
/// Bullet allocates through one process-wide hook; outside a `Scope` it gets plain malloc
/// memory as it would without the heap. Bullet is used on the game thread only.
class BulletHeap {
public:
  /// Puts the hook in place; before the engine's first Bullet object is made. Memory Bullet
  /// took before is given back to malloc as before.
  static void Install();

  /// While one is alive, Bullet's small allocations on this thread come from the heap.
  class Scope {
  public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  /// A slot of the heap for the engine's own records that the step reads beside Bullet's
  /// (bodies', colliders'), whatever the scope; give it back with `Free`.
  static void* Allocate(std::size_t size);
  static void Free(void* p);

  /// Bytes in the heap's slots, given out or free (for tests).
  static std::size_t reservedBytes();
};

}  // namespace roll::phys

#pragma once

#include "engine/physics/detail/SlabPool.h"

#include <cstddef>

namespace roll::phys {

/// A Bullet object (body, shape) whose storage comes from one pool per type: the step reads
/// every body and its shape each step, and pooled ones sit close together in memory.
template <class Base>
class Pooled final : public Base {
public:
  using Base::Base;

  static void* operator new(std::size_t size) {
    if (size != sizeof(Pooled)) return ::operator new(size, std::align_val_t(16));
    return Pool().Allocate();
  }
  static void operator delete(void* p, std::size_t size) {
    if (size != sizeof(Pooled)) {
      ::operator delete(p, std::align_val_t(16));
      return;
    }
    Pool().Free(p);
  }

private:
  static SlabPool<sizeof(Base)>& Pool() {
    static auto* pool = new SlabPool<sizeof(Base)>();  // outlives every object made from it
    return *pool;
  }
};

}  // namespace roll::phys

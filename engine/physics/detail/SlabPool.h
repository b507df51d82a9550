#pragma once

// Slots of one size carved from large blocks, so that objects the step walks one after the
// other (bodies, their shapes) lie side by side in memory instead of among the game objects
// they were made with. Game thread only; blocks live as long as the process.

#include <cstddef>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ROLL_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ROLL_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ROLL_POOL_POISON(p, n) ((void)(p), (void)(n))
#define ROLL_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace roll::phys {

template <std::size_t Size, std::size_t Align = 16>
class SlabPool {
public:
  static constexpr std::size_t kSlot = (Size + Align - 1) / Align * Align;
  static constexpr std::size_t kSlotsPerBlock = 64;

  void* Allocate() {
    if (!free_) Grow();
    Slot* s = free_;
    ROLL_POOL_UNPOISON(s, kSlot);
    free_ = s->next;
    return s;
  }

  void Free(void* p) {
    if (!p) return;
    auto* s = static_cast<Slot*>(p);
    s->next = free_;
    free_ = s;
    // The link stays readable; the rest of a free slot is off limits.
    ROLL_POOL_POISON(reinterpret_cast<char*>(s) + sizeof(Slot), kSlot - sizeof(Slot));
  }

private:
  struct Slot {
    Slot* next;
  };
  static_assert(kSlot >= sizeof(Slot));

  void Grow() {
    auto* block = static_cast<char*>(::operator new(kSlot * kSlotsPerBlock, std::align_val_t(Align)));
    blocks_.push_back(block);
    // Handed out from the block's start, so that bodies made one after the other are neighbours.
    for (std::size_t i = kSlotsPerBlock; i-- > 0;) Free(block + i * kSlot);
  }

  Slot* free_ = nullptr;
  std::vector<char*> blocks_;
};

}  // namespace roll::phys

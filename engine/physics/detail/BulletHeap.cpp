#include "engine/physics/detail/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ROLL_HEAP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ROLL_HEAP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ROLL_HEAP_POISON(p, n) ((void)(p), (void)(n))
#define ROLL_HEAP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace roll::phys {
namespace {

// Slot sizes go up in steps of 16 bytes (Bullet's alignment) to the largest object the engine
// makes often, a rigid body; bigger requests go to malloc.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kStep;
constexpr std::size_t kSlotsPerBlock = 64;

struct Slot {
  Slot* next;
};

struct Block {
  char* begin;
  char* end;
  std::size_t slot;  // bytes
  std::size_t sizeClass;
};

struct Heap {
  Slot* free[kClasses] = {};
  std::vector<Block> blocks;  // sorted by address
  std::size_t reserved = 0;

  void Push(std::size_t c, std::size_t slot, void* p) {
    auto* s = static_cast<Slot*>(p);
    s->next = free[c];
    free[c] = s;
    // The link stays readable; the rest of a free slot is off limits.
    ROLL_HEAP_POISON(reinterpret_cast<char*>(s) + sizeof(Slot), slot - sizeof(Slot));
  }

  void* Take(std::size_t c) {
    const std::size_t slot = (c + 1) * kStep;
    if (!free[c]) Grow(c, slot);
    Slot* s = free[c];
    ROLL_HEAP_UNPOISON(s, slot);
    free[c] = s->next;
    return s;
  }

  void Grow(std::size_t c, std::size_t slot) {
    auto* begin = static_cast<char*>(std::aligned_alloc(kStep, slot * kSlotsPerBlock));
    const Block block{begin, begin + slot * kSlotsPerBlock, slot, c};
    blocks.insert(std::upper_bound(blocks.begin(), blocks.end(), begin, [](char* p, const Block& b) { return p < b.begin; }),
                  block);
    reserved += slot * kSlotsPerBlock;
    // Given out from the block's start, so that objects made one after the other are neighbours.
    for (std::size_t i = kSlotsPerBlock; i-- > 0;) Push(c, slot, begin + i * slot);
  }

  const Block* BlockOf(const void* p) const {
    const char* q = static_cast<const char*>(p);
    auto it = std::upper_bound(blocks.begin(), blocks.end(), q, [](const char* x, const Block& b) { return x < b.begin; });
    if (it == blocks.begin()) return nullptr;
    --it;
    return q < it->end ? &*it : nullptr;
  }
};

Heap& TheHeap() {
  static auto* heap = new Heap();  // outlives every Bullet object
  return *heap;
}

thread_local int tScopes = 0;

void* Allocate(std::size_t size) {
  if (tScopes > 0 && size > 0 && size <= kLargest) return TheHeap().Take((size - 1) / kStep);
  return std::malloc(size);
}

void Free(void* p) {
  if (!p) return;
  Heap& heap = TheHeap();
  if (const Block* b = heap.blocks.empty() ? nullptr : heap.BlockOf(p)) {
    heap.Push(b->sizeClass, b->slot, p);
    return;
  }
  std::free(p);
}

}  // namespace

void BulletHeap::Install() {
  static const bool installed = [] {
    TheHeap();
    // Bullet's aligned allocations take their memory from here and keep their own header.
    btAlignedAllocSetCustom(&Allocate, &Free);
    return true;
  }();
  (void)installed;
}

BulletHeap::Scope::Scope() { ++tScopes; }
BulletHeap::Scope::~Scope() { --tScopes; }

std::size_t BulletHeap::reservedBytes() { return TheHeap().reserved; }

}  // namespace roll::phys

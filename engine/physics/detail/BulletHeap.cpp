#include "engine/physics/detail/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>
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
constexpr std::size_t kSlotsPerBlock = 64;  // one bit each in a block's free word

struct Block {
  char* begin;
  char* end;
  std::size_t slot;  // bytes
  std::size_t sizeClass;
  std::size_t place;  // in its class's list
  std::uint64_t free = ~std::uint64_t(0);
};

// Every request takes the free slot lowest in memory, so that whatever is made after a world
// is cleared fills the blocks from their start again, in the order it is made.
struct Heap {
  std::vector<Block*> byClass[kClasses];  // each sorted by address
  std::size_t firstFree[kClasses] = {};   // no free slot in the blocks before this one
  std::vector<Block*> blocks;             // all, sorted by address
  std::size_t reserved = 0;

  void* Take(std::size_t c) {
    std::vector<Block*>& list = byClass[c];
    std::size_t i = firstFree[c];
    while (i < list.size() && list[i]->free == 0) ++i;
    if (i == list.size()) i = Grow(c);
    firstFree[c] = i;
    Block& b = *list[i];
    const int k = std::countr_zero(b.free);
    b.free &= b.free - 1;
    char* p = b.begin + static_cast<std::size_t>(k) * b.slot;
    ROLL_HEAP_UNPOISON(p, b.slot);
    return p;
  }

  void Give(Block& b, void* p) {
    const auto k = static_cast<std::size_t>(static_cast<char*>(p) - b.begin) / b.slot;
    b.free |= std::uint64_t(1) << k;
    ROLL_HEAP_POISON(p, b.slot);
    firstFree[b.sizeClass] = std::min(firstFree[b.sizeClass], b.place);
  }

  std::size_t Grow(std::size_t c) {
    const std::size_t slot = (c + 1) * kStep;
    auto* begin = static_cast<char*>(std::aligned_alloc(kStep, slot * kSlotsPerBlock));
    if (!begin) throw std::bad_alloc();
    ROLL_HEAP_POISON(begin, slot * kSlotsPerBlock);
    auto* block = new Block{begin, begin + slot * kSlotsPerBlock, slot, c, 0};
    auto byAddress = [](const Block* b, const char* p) { return b->begin < p; };
    blocks.insert(std::lower_bound(blocks.begin(), blocks.end(), begin, byAddress), block);
    std::vector<Block*>& list = byClass[c];
    const auto at = std::lower_bound(list.begin(), list.end(), begin, byAddress);
    const auto place = static_cast<std::size_t>(at - list.begin());
    list.insert(at, block);
    for (std::size_t i = place; i < list.size(); ++i) list[i]->place = i;
    firstFree[c] = std::min(firstFree[c], place);
    reserved += slot * kSlotsPerBlock;
    return place;
  }

  Block* BlockOf(const void* p) const {
    const char* q = static_cast<const char*>(p);
    auto it =
        std::upper_bound(blocks.begin(), blocks.end(), q, [](const char* x, const Block* b) { return x < b->begin; });
    if (it == blocks.begin()) return nullptr;
    --it;
    return q < (*it)->end ? *it : nullptr;
  }
};

Heap& TheHeap() {
  static auto* heap = new Heap();  // outlives every Bullet object
  return *heap;
}

thread_local int tScopes = 0;

void* FromHeap(std::size_t size) { return TheHeap().Take((std::max<std::size_t>(size, 1) - 1) / kStep); }

void* HookAllocate(std::size_t size) {
  if (tScopes > 0 && size <= kLargest) return FromHeap(size);
  return std::malloc(size);
}

void HookFree(void* p) {
  if (!p) return;
  Heap& heap = TheHeap();
  if (Block* b = heap.blocks.empty() ? nullptr : heap.BlockOf(p)) {
    heap.Give(*b, p);
    return;
  }
  std::free(p);
}

}  // namespace

void BulletHeap::Install() {
  static const bool installed = [] {
    TheHeap();
    // Bullet's aligned allocations take their memory from here and keep their own header.
    btAlignedAllocSetCustom(&HookAllocate, &HookFree);
    return true;
  }();
  (void)installed;
}

void* BulletHeap::Allocate(std::size_t size) {
  void* p = size <= kLargest ? FromHeap(size) : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void BulletHeap::Free(void* p) { HookFree(p); }

BulletHeap::Scope::Scope() { ++tScopes; }
BulletHeap::Scope::~Scope() { --tScopes; }

std::size_t BulletHeap::reservedBytes() { return TheHeap().reserved; }

}  // namespace roll::phys

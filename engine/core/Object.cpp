/*
 * Keeps the table that turns handles into live objects. Constructing an object claims a slot,
 * destroying it frees the slot under a new generation, and resolving compares generations; destroy
 * requests are passed on to the world.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

#include <vector>

namespace roll {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Slot 0 is never handed out, so a default handle never resolves.
std::vector<Slot> gSlots(1);
std::vector<std::uint32_t> gFreeSlots;
std::uint64_t gNextInstanceId = 1;

}  // namespace

Object::Object() : instanceId_(gNextInstanceId++) {
  std::uint32_t slot;
  if (!gFreeSlots.empty()) {
    slot = gFreeSlots.back();
    gFreeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(gSlots.size());
    gSlots.push_back({});
  }
  gSlots[slot].object = this;
  handle_ = {slot, gSlots[slot].generation};
}

Object::~Object() {
  Slot& s = gSlots[handle_.slot];
  s.object = nullptr;
  // Slots are reused, so this is what tells an old handle from a new one: once slot 5 at
  // generation 1 is freed, {5, 1} no longer matches.
  ++s.generation;
  gFreeSlots.push_back(handle_.slot);
}

Object* Object::Resolve(ObjectHandle h) {
  if (h.slot == 0 || h.slot >= gSlots.size()) return nullptr;
  const Slot& s = gSlots[h.slot];
  return s.generation == h.generation ? s.object : nullptr;
}

void Object::Destroy(Object* obj) { World::Get().Destroy(obj); }
void Object::DestroyImmediate(Object* obj) { World::Get().DestroyNow(obj); }
void Object::DontDestroyOnLoad(GameObject* root) { World::Get().DontDestroyOnLoad(root); }

}  // namespace roll

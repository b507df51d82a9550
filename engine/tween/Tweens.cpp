#include "engine/tween/Tweens.h"

#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenBase.h"

#include <utility>
#include <vector>

namespace roll {
namespace {

// Generations start at 1 and grow on release: an id {5, 1} stops resolving once slot 5 moves to
// generation 2.
struct Slot {
  TweenBase* tween = nullptr;
  std::uint32_t generation = 1;
};

struct State {
  // Slot 0 is never handed out, so a default id never resolves.
  std::vector<Slot> slots = std::vector<Slot>(1);
  std::vector<std::uint32_t> freeSlots;
  // Top-level tweens in creation order; null where one went into a sequence. Ended ones stay
  // until the end of the pass, then are freed.
  std::vector<std::unique_ptr<TweenBase>> active;
  // Live top-level tweens only; `active` may be longer, as it also holds nulls and ended tweens.
  int rootCount = 0;
  // Above 1 while passes nest; only the outermost may compact, since the others still index the
  // list.
  int passDepth = 0;
  bool dirty = false;
  bool registered = false;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

TweenId Tweens::Add(std::unique_ptr<TweenBase> tween) {
  State& s = S();
  if (!s.registered) {
    s.registered = true;
    PlayerLoop::AddSystem(PlayerLoop::Phase::FixedTweens, [] { RunPass(true); });
    PlayerLoop::AddSystem(PlayerLoop::Phase::Tweens, [] { RunPass(false); });
  }
  std::uint32_t slot;
  if (!s.freeSlots.empty()) {
    slot = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(s.slots.size());
    s.slots.push_back({});
  }
  s.slots[slot].tween = tween.get();
  // The id and the list index must be set before the move below, which leaves `tween` null. The
  // index is the place `push_back` is about to fill, and `Detach` relies on it.
  tween->id_ = {slot, s.slots[slot].generation};
  tween->listIndex_ = s.active.size();
  const TweenId id = tween->id_;
  s.active.push_back(std::move(tween));
  ++s.rootCount;
  return id;
}

TweenBase* Tweens::Find(TweenId id) {
  const State& s = S();
  if (id.slot == 0 || id.slot >= s.slots.size()) return nullptr;
  const Slot& slot = s.slots[id.slot];
  return slot.generation == id.generation ? slot.tween : nullptr;
}

// Leaves a null in place rather than erasing, so the `listIndex_` of later tweens stays right. The
// slot is untouched, so the id still resolves.
std::unique_ptr<TweenBase> Tweens::Detach(TweenBase* tween) {
  State& s = S();
  auto owned = std::move(s.active[tween->listIndex_]);
  --s.rootCount;
  s.dirty = true;
  return owned;
}

// The `killed_` test keeps a second call from putting the same slot on the free list twice. The
// root count is not changed here.
void Tweens::Release(TweenBase* tween) {
  if (tween->killed_) return;
  State& s = S();
  tween->killed_ = true;
  Slot& slot = s.slots[tween->id_.slot];
  slot.tween = nullptr;
  ++slot.generation;
  s.freeSlots.push_back(tween->id_.slot);
  tween->ReleaseNested();
}

void Tweens::NoteRootKilled() {
  State& s = S();
  --s.rootCount;
  s.dirty = true;
}

void Tweens::RunPass(bool fixed) {
  State& s = S();
  ++s.passDepth;
  const float scaled = fixed ? Time::fixedDeltaTime() : Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  // Tweens added by callbacks during the pass wait for the next one.
  const std::size_t count = s.active.size();
  // Walks by index because a callback may add a tween and make the vector reallocate.
  for (std::size_t i = 0; i < count; ++i) {
    TweenBase* t = s.active[i].get();
    if (!t || t->killed_) continue;
    const UpdateType kind = t->updateType_;
    if ((kind == UpdateType::Fixed) != fixed) continue;
    t->Advance(kind == UpdateType::Unscaled ? unscaled : scaled);
  }
  if (--s.passDepth == 0 && s.dirty) {
    // Freed after the list is whole again: a destructor may run arbitrary captured code.
    std::vector<std::unique_ptr<TweenBase>> ended;
    std::size_t kept = 0;
    for (auto& t : s.active) {
      if (!t) continue;
      if (t->killed_) {
        ended.push_back(std::move(t));
        continue;
      }
      // [A, null, ended B, C] becomes [A, C], and C's index goes from 3 to 1.
      t->listIndex_ = kept;
      s.active[kept++] = std::move(t);
    }
    s.active.resize(kept);
    s.dirty = false;
  }
}

// Works from a copy of the ids, as ending one tween may run callbacks that change the list or end
// others; `Find` then skips those.
void Tweens::KillAll(bool complete) {
  State& s = S();
  std::vector<TweenId> ids;
  ids.reserve(s.active.size());
  for (auto& t : s.active)
    if (t && !t->killed_) ids.push_back(t->id_);
  for (TweenId id : ids)
    if (TweenBase* t = Find(id)) t->Kill(complete);
}

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  State& s = S();
  const ObjectHandle h = target->handle();
  std::vector<TweenId> ids;
  for (auto& t : s.active)
    if (t && !t->killed_ && t->target_ == h) ids.push_back(t->id_);
  int killed = 0;
  for (TweenId id : ids) {
    // A tween that joined a sequence since the ids were taken is neither ended nor counted.
    if (TweenBase* t = Find(id); t && !t->parent_) {
      t->Kill(complete);
      ++killed;
    }
  }
  return killed;
}

int Tweens::activeCount() { return S().rootCount; }

namespace {
bool reducedMotion_ = false;
}  // namespace

void Tweens::SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }
bool Tweens::reducedMotion() { return reducedMotion_; }
float Tweens::SlideDuration(float seconds) { return reducedMotion_ ? seconds * 0.5f : seconds; }

void Tweens::Reset() {
  reducedMotion_ = false;
  State& s = S();
  for (auto& t : s.active)
    if (t) Release(t.get());
  auto ended = std::move(s.active);
  s.active.clear();
  s.rootCount = 0;
  s.dirty = false;
  ended.clear();
}

}  // namespace roll

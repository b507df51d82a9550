/*
 * Plays timed items as one tween. Building calls fill `items_` and stretch the duration, `Startup`
 * sorts the items, and `Apply` turns eased progress into a timeline position that `Drive` passes
 * on to children and callbacks. `lastLoop_` and `lastLocal_` hold where the previous update
 * stopped, so the next one covers only the stretch since then. A time of −1 means not reached yet,
 * for the sequence and its children alike.
 */
#include "engine/tween/SequenceTween.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace roll {

SequenceTween::SequenceTween() : TweenBase(0, Ease::Linear) {}

void SequenceTween::AddTween(double start, std::unique_ptr<TweenBase> tween) {
  start = std::max(0.0, start);
  // Must come before `FullDuration` is read below, as the layout needs a finite length.
  if (tween->loops_ < 0) {
    log::Warn("tween", "an endless tween inside a sequence plays one loop");
    tween->loops_ = 1;
  }
  tween->parent_ = this;
  tween->paused_ = false;
  // −1 differs from every local time, so `Drive` passes on even a first move to 0.
  tween->elapsed_ = -1;
  const double length = tween->FullDuration();
  duration_ = std::max(duration_, start + length);
  lastStart_ = start;
  items_.push_back({start, length, std::move(tween), {}});
}

void SequenceTween::AddCallback(double at, std::function<void()> callback) {
  at = std::max(0.0, at);
  duration_ = std::max(duration_, at);
  items_.push_back({at, 0, nullptr, std::move(callback)});
}

void SequenceTween::AppendInterval(double seconds) {
  // The hold counts as the last item: with 0.3 s placed, a 0.5 s hold makes the length 0.8, and a
  // Join then starts at 0.3.
  lastStart_ = duration_;
  duration_ += std::max(0.0, seconds);
}

void SequenceTween::PrependInterval(double seconds) {
  seconds = std::max(0.0, seconds);
  for (Item& item : items_) item.start += seconds;
  duration_ += seconds;
  lastStart_ = 0;
}

void SequenceTween::ApplyFrom(bool) { log::Warn("tween", "From ignored: a sequence has no value of its own"); }

void SequenceTween::Startup() {
  // The forward pass of `Drive` stops at the first item that starts too late, so it needs this
  // order. Stability keeps items with equal starts in the order they were added.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

void SequenceTween::Drive(double from, double to, bool fire) {
  if (to >= from) {
    for (Item& item : items_) {
      if (item.start > to) break;
      if (TweenBase* child = item.tween.get()) {
        if (child->killed_) continue;
        if (!child->TargetAlive()) {
          Tweens::Release(child);
          continue;
        }
        // Capped at the item's length, so a child that was passed lands on its end and is then
        // skipped by the comparison below.
        const double local = std::min(to - item.start, item.length);
        if (child->elapsed_ != local) child->MoveTo(local, fire);
      } else if (fire && item.start > from && item.callback) {
        item.callback();
      }
      // A callback or child may have killed this sequence, so the rest of the items must stay
      // untouched.
      if (killed_) return;
    }
    return;
  }
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    Item& item = *it;
    if (item.start > from) continue;
    if (TweenBase* child = item.tween.get()) {
      if (child->killed_) continue;
      if (!child->TargetAlive()) {
        Tweens::Release(child);
        continue;
      }
      if (to < item.start) {
        child->ResetToStart();
      } else {
        const double local = std::min(to - item.start, item.length);
        if (child->elapsed_ != local) child->MoveTo(local, false);
      }
    } else if (fire && item.start >= to && item.start < from && item.callback) {
      item.callback();
    }
    if (killed_) return;
  }
}

void SequenceTween::Rewind() {
  // When several children drive the same value, the earliest one is reset last and its start value
  // stands.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    TweenBase* child = it->tween.get();
    if (child && !child->killed_ && child->elapsed_ >= 0) child->ResetToStart();
  }
  lastLocal_ = -1;
}

void SequenceTween::Apply(std::int64_t loop, double eased, bool fire) {
  // Overshooting eases would send the timeline outside its length.
  const double local = std::clamp(eased, 0.0, 1.0) * duration_;
  const bool yoyo = loopType_ == LoopType::Yoyo;
  if (loop == lastLoop_) {
    Drive(lastLocal_, local, fire);
  } else if (loop > lastLoop_) {
    // Finish the loop in progress, then play the new one from its start.
    const double end = yoyo && (lastLoop_ & 1) != 0 ? 0.0 : duration_;
    // Odd yoyo loops run backwards and end at 0. For a 1 s yoyo going from 0.8 in loop 0 to 0.9 in
    // loop 1, this drives 0.8 to 1, then 1 to 0.9.
    Drive(lastLocal_, end, fire);
    if (killed_) return;
    if (yoyo) {
      Drive(end, local, fire);
    } else {
      Rewind();
      // Starting from −1 rather than 0 lets a callback placed at 0 fire in each restarted loop.
      Drive(-1, local, fire);
    }
  } else {
    // Going back to an earlier loop replays that loop from its start with callbacks silent.
    Rewind();
    Drive(-1, local, false);
  }
  lastLoop_ = loop;
  lastLocal_ = local;
}

void SequenceTween::ResetToStart() {
  if (started_) Rewind();
  lastLoop_ = 0;
  elapsed_ = -1;
  completedLoops_ = 0;
  complete_ = false;
}

void SequenceTween::ReleaseNested() {
  for (Item& item : items_)
    if (item.tween) Tweens::Release(item.tween.get());
}

}  // namespace roll

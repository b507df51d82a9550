/*
 * Forwards handle calls to the tween that the stored id names at that moment, and does nothing or
 * answers with a default when there is none. The setters are const because they change the tween,
 * not the handle. Rules such as refusing a delay after the start are left to `TweenBase`.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenBase.h"
#include "engine/tween/Tweens.h"

namespace roll {

// Looked up again for each call and not cached, since any callback or update in between may have
// ended the tween.
TweenBase* TweenRef::get() const { return Tweens::Find(id_); }

bool TweenRef::IsActive() const { return get() != nullptr; }

bool TweenRef::IsPlaying() const {
  const TweenBase* t = get();
  return t && t->IsPlaying();
}

// A top-level tween with auto-kill on ends right after completing, so polling this later gives
// false; turn auto-kill off to keep the answer.
bool TweenRef::IsComplete() const {
  const TweenBase* t = get();
  return t && t->complete();
}

int TweenRef::CompletedLoops() const {
  const TweenBase* t = get();
  return t ? static_cast<int>(t->completedLoops()) : 0;
}

float TweenRef::Duration(bool includeLoops) const {
  const TweenBase* t = get();
  if (!t) return 0;
  // With a delay of 1 and 3 loops of 2 seconds this gives 1 + 2 * 3 = 7, or 2 without loops.
  return static_cast<float>(includeLoops ? t->FullDuration() : t->duration());
}

float TweenRef::Elapsed() const {
  const TweenBase* t = get();
  if (!t) return 0;
  // The tween's clock includes the delay: with a delay of 1, a clock at 3.5 gives 2.5, while 0.4,
  // or the -1 of a rewound nested tween, gives 0.
  const double e = t->elapsed() - t->delay();
  return e > 0 ? static_cast<float>(e) : 0.0f;
}

void TweenRef::Kill(bool complete) const {
  if (TweenBase* t = get()) t->Kill(complete);
}

void TweenRef::Complete() const {
  if (TweenBase* t = get()) t->Complete();
}

void TweenRef::DoSetEase(Ease ease, float overshoot) const {
  if (TweenBase* t = get()) t->SetEase(ease, overshoot);
}
void TweenRef::DoSetDelay(float seconds) const {
  if (TweenBase* t = get()) t->SetDelay(seconds);
}
void TweenRef::DoSetLoops(int loops, LoopType type) const {
  if (TweenBase* t = get()) t->SetLoops(loops, type);
}
void TweenRef::DoSetRelative(bool relative) const {
  if (TweenBase* t = get()) t->SetRelative(relative);
}
// Acts at once, so order matters in a chain: SetRelative counts only before From and is refused
// after it.
void TweenRef::DoFrom(bool relative) const {
  if (TweenBase* t = get()) t->From(relative);
}
void TweenRef::DoSetUpdate(UpdateType type) const {
  if (TweenBase* t = get()) t->SetUpdate(type);
}
void TweenRef::DoSetAutoKill(bool autoKill) const {
  if (TweenBase* t = get()) t->SetAutoKill(autoKill);
}
void TweenRef::DoSetTarget(const Object* target) const {
  if (TweenBase* t = get()) t->SetTarget(target);
}
void TweenRef::DoOnStart(std::function<void()> f) const {
  if (TweenBase* t = get()) t->SetOnStart(std::move(f));
}
void TweenRef::DoOnUpdate(std::function<void()> f) const {
  if (TweenBase* t = get()) t->SetOnUpdate(std::move(f));
}
void TweenRef::DoOnStepComplete(std::function<void()> f) const {
  if (TweenBase* t = get()) t->SetOnStepComplete(std::move(f));
}
void TweenRef::DoOnComplete(std::function<void()> f) const {
  if (TweenBase* t = get()) t->SetOnComplete(std::move(f));
}
void TweenRef::DoPause() const {
  if (TweenBase* t = get()) t->Pause();
}
void TweenRef::DoPlay() const {
  if (TweenBase* t = get()) t->Play();
}
void TweenRef::DoGoto(float time, bool andPlay) const {
  if (TweenBase* t = get()) t->Goto(time, andPlay);
}

}  // namespace roll

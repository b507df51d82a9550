#include "engine/tween/TweenBase.h"

#include "engine/core/Log.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace roll {
namespace {

// Frame times are floats summed into a double clock: 60 steps of 1/60 s land a hair off 1 s.
// A loop end or a delay within this much counts as reached, so it does not slip by a frame.
constexpr double kTimeSlack = 1e-6;

}  // namespace

TweenBase::TweenBase(double duration, Ease ease) : duration_(std::max(0.0, duration)), ease_(ease) {}

double TweenBase::FullDuration() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return delay_ + duration_ * loops_;
}

bool TweenBase::IsPlaying() const {
  if (killed_ || complete_) return false;
  if (parent_) return parent_->IsPlaying();
  return !paused_;
}

bool TweenBase::Refuse(bool refused, const char* what, const char* why) {
  if (refused) log::Warn("tween", "{} ignored: {}", what, why);
  return refused;
}

void TweenBase::SetEase(Ease ease, float overshoot) {
  ease_ = Tweens::reducedMotion() ? Easing::WithoutOvershoot(ease) : ease;
  overshoot_ = overshoot;
}

void TweenBase::SetDelay(double seconds) {
  if (Refuse(parent_ != nullptr, "SetDelay", "the tween is inside a sequence") ||
      Refuse(started_, "SetDelay", "the tween has started"))
    return;
  delay_ = std::max(0.0, seconds);
}

void TweenBase::SetLoops(int loops, LoopType type) {
  if (Refuse(parent_ != nullptr, "SetLoops", "the tween is inside a sequence")) return;
  loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
  loopType_ = type;
}

void TweenBase::SetRelative(bool relative) {
  if (Refuse(started_ || fromApplied_, "SetRelative", "the tween has started or is a From tween")) return;
  relative_ = relative;
}

void TweenBase::From(bool relative) {
  if (Refuse(started_ || fromApplied_, "From", "the tween has started or is already a From tween")) return;
  fromApplied_ = true;
  ApplyFrom(relative || relative_);
}

void TweenBase::SetUpdate(UpdateType type) {
  if (Refuse(parent_ != nullptr, "SetUpdate", "a nested tween runs on its sequence's clock")) return;
  updateType_ = type;
}

void TweenBase::Kill(bool complete) {
  if (killed_) return;
  if (Refuse(parent_ != nullptr, "Kill", "a tween inside a sequence ends with its sequence")) return;
  if (complete) Complete();
  Die();
}

void TweenBase::Complete() {
  if (killed_ || loops_ < 0) return;
  if (Refuse(parent_ != nullptr, "Complete", "a tween inside a sequence is driven by its sequence")) return;
  if (!complete_) MoveTo(FullDuration(), true);
  if (!killed_ && complete_ && autoKill_) Die();
}

void TweenBase::Goto(double time, bool andPlay) {
  if (killed_) return;
  if (Refuse(parent_ != nullptr, "Goto", "a tween inside a sequence is driven by its sequence")) return;
  MoveTo(delay_ + std::max(0.0, time), true);
  paused_ = !andPlay;
  if (!killed_ && complete_ && autoKill_) Die();
}

void TweenBase::Advance(float dt) {
  // Checked first, so a paused or finished tween does not outlive its target either.
  if (!TargetAlive()) {
    Die();
    return;
  }
  if (paused_ || complete_ || dt <= 0) return;
  MoveTo(elapsed_ + dt, true);
  if (!killed_ && complete_ && autoKill_) Die();
}

void TweenBase::Die() {
  if (killed_) return;
  const bool root = parent_ == nullptr;
  Tweens::Release(this);
  if (root) Tweens::NoteRootKilled();
}

double TweenBase::Eased(double p) const {
  // Linear stays in double: a long sequence maps its clock through it.
  return ease_ == Ease::Linear ? p : Easing::Evaluate(ease_, static_cast<float>(p), overshoot_);
}

void TweenBase::ResetToStart() {
  if (started_ && elapsed_ >= 0) Apply(0, Eased(0), false);
  elapsed_ = -1;
  completedLoops_ = 0;
  complete_ = false;
}

void TweenBase::MoveTo(double to, bool fire) {
  const double from = elapsed_;
  to = std::clamp(to, 0.0, FullDuration());
  fire = fire && to >= from;

  if (to + kTimeSlack < delay_) {
    // Inside the delay: nothing to show, unless a sequence moved a started tween back here.
    if (started_ && to < from) ResetToStart();
    elapsed_ = to;
    return;
  }
  elapsed_ = to;
  if (!started_) {
    started_ = true;
    Startup();
  }
  if (fire && !startFired_) {
    startFired_ = true;
    if (onStart_) {
      onStart_();
      if (killed_) return;
    }
  }

  const double t = std::max(0.0, to - delay_);
  std::int64_t completed;
  double p = 1;
  bool done = false;
  if (duration_ <= 0) {
    // Zero length: every loop ends at once (endless counts as one).
    done = true;
    completed = loops_ > 0 ? loops_ : 1;
  } else {
    const double perSecond = 1.0 / duration_;
    // Held to a count an integer can take: a very short loop over a long time (a speed from
    // content near the float limit) must not overflow the conversion.
    completed = static_cast<std::int64_t>(std::min(std::floor((t + kTimeSlack) * perSecond), 1e15));
    if (loops_ > 0 && completed >= loops_) {
      done = true;
      completed = loops_;
    } else {
      p = std::clamp(t * perSecond - static_cast<double>(completed), 0.0, 1.0);
    }
  }
  const std::int64_t loop = done ? completed - 1 : completed;
  const bool backward = loopType_ == LoopType::Yoyo && (loop & 1) != 0;
  Apply(loop, Eased(backward ? 1.0 - p : p), fire);
  if (killed_) return;

  const std::int64_t steps = completed - completedLoops_;
  completedLoops_ = completed;
  if (!fire) {
    complete_ = done;
    return;
  }
  if (onUpdate_) {
    onUpdate_();
    if (killed_) return;
  }
  if (onStepComplete_) {
    for (std::int64_t i = 0; i < steps; ++i) {
      onStepComplete_();
      if (killed_) return;
    }
  }
  if (done && !complete_) {
    complete_ = true;
    if (onComplete_) onComplete_();
  }
}

}  // namespace roll

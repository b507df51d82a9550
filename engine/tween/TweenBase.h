#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace roll {

class SequenceTween;

/// What every tween and sequence shares: timing, loops, ease, callbacks and play state.
///
/// A tween's clock counts seconds on its own update kind from the moment it first updates, its
/// delay included. Its value is a function of that clock, so a sequence can move a nested tween
/// to any time in either direction; callbacks fire only when the clock moves forward.
/// Owned by `Tweens` (top-level tweens) or by the sequence it is nested in; reached from outside
/// only through handles.
class TweenBase {
public:
  TweenBase(double duration, Ease ease);
  virtual ~TweenBase() = default;
  TweenBase(const TweenBase&) = delete;
  TweenBase& operator=(const TweenBase&) = delete;

  TweenId id() const { return id_; }
  /// Seconds per loop, delay excluded.
  double duration() const { return duration_; }
  double delay() const { return delay_; }
  /// −1 for endless.
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  Ease ease() const { return ease_; }
  UpdateType updateType() const { return updateType_; }
  bool autoKill() const { return autoKill_; }
  ObjectHandle target() const { return target_; }
  /// Delay plus every loop; infinity for endless loops.
  double FullDuration() const;
  /// Seconds on this tween's clock, delay included (−1 while a sequence holds it rewound).
  double elapsed() const { return elapsed_; }
  std::int64_t completedLoops() const { return completedLoops_; }
  SequenceTween* parent() const { return parent_; }

  bool killed() const { return killed_; }
  bool started() const { return started_; }
  bool complete() const { return complete_; }
  bool paused() const { return paused_; }
  /// Active, not paused and not complete; a tween waiting out its delay is playing.
  bool IsPlaying() const;
  /// False when a linked target object has been destroyed.
  bool TargetAlive() const { return target_.slot == 0 || Object::Resolve(target_) != nullptr; }

  void SetEase(Ease ease, float overshoot);
  void SetDelay(double seconds);
  void SetLoops(int loops, LoopType type);
  void SetRelative(bool relative);
  /// Jumps the target to the end value now (or to current + end value when relative) and
  /// animates back to where it was.
  void From(bool relative);
  void SetUpdate(UpdateType type);
  void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
  void SetTarget(const Object* target) { target_ = target ? target->handle() : ObjectHandle{}; }
  void SetOnStart(std::function<void()> f) { onStart_ = std::move(f); }
  void SetOnUpdate(std::function<void()> f) { onUpdate_ = std::move(f); }
  void SetOnStepComplete(std::function<void()> f) { onStepComplete_ = std::move(f); }
  void SetOnComplete(std::function<void()> f) { onComplete_ = std::move(f); }

  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  /// Ends the tween where it is; with `complete` it first jumps to its end with its callbacks.
  void Kill(bool complete);
  /// Jumps to the end, firing what lies on the way; no effect on endless loops.
  void Complete();
  /// Moves to `time` seconds past the delay (loops included), firing callbacks when moving
  /// forward; leaves the tween paused unless `andPlay`.
  void Goto(double time, bool andPlay);

  /// One update of a top-level tween by `dt` seconds of its clock.
  void Advance(float dt);

protected:
  friend class SequenceTween;
  friend class Tweens;

  /// Reads the start values (first time the clock passes the delay).
  virtual void Startup() = 0;
  /// Sets the value for loop `loop` at eased progress `eased` (already mirrored on yoyo's
  /// backward loops). `fire` tells whether callbacks may run (sequences pass it on).
  virtual void Apply(std::int64_t loop, double eased, bool fire) = 0;
  /// The From jump: swaps start and end so the target is set to the given value now.
  virtual void ApplyFrom(bool relative) = 0;
  /// Puts the values back to their start and forgets progress, so a sequence replays it.
  virtual void ResetToStart();
  /// Marks everything this tween owns as ended (sequences: their nested tweens).
  virtual void ReleaseNested() {}

  /// Moves the clock to `to` (clamped to [0, FullDuration()]), applies the value there and, when
  /// `fire` and moving forward, fires start, update, each loop's end and complete.
  void MoveTo(double to, bool fire);
  /// The eased value of progress p in [0, 1].
  double Eased(double p) const;
  /// Ends the tween now without callbacks.
  void Die();
  /// Logs that `what` was refused when `refused` holds; returns `refused`.
  static bool Refuse(bool refused, const char* what, const char* why);

  double duration_;
  double delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_;
  float overshoot_ = Easing::kDefaultOvershoot;
  UpdateType updateType_ = UpdateType::Normal;
  bool autoKill_ = true;
  bool relative_ = false;
  bool fromApplied_ = false;
  ObjectHandle target_;
  std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_;

  double elapsed_ = 0;
  std::int64_t completedLoops_ = 0;
  bool started_ = false;
  bool startFired_ = false;
  bool complete_ = false;
  bool paused_ = false;
  bool killed_ = false;

  TweenId id_;
  std::size_t listIndex_ = 0;
  SequenceTween* parent_ = nullptr;
};

}  // namespace roll

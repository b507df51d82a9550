#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <functional>

namespace roll {

class Object;
class TweenBase;

/// A weak reference to a tween or sequence by id. Safe to keep and use after the tween ended:
/// every call on an ended tween does nothing and every query answers as for an ended tween.
class TweenRef {
public:
  TweenRef() = default;
  explicit TweenRef(TweenId id) : id_(id) {}

  TweenId id() const { return id_; }
  /// True until the tween is killed (by itself on completion, by a kill, or with its target).
  bool IsActive() const;
  /// Active, not paused and not complete; waiting out a delay counts as playing.
  bool IsPlaying() const;
  bool IsComplete() const;
  int CompletedLoops() const;
  /// Seconds of one loop, or of all loops and the delay (infinity when endless); 0 when ended.
  float Duration(bool includeLoops = true) const;
  /// Seconds played past the delay, loops included; 0 when ended.
  float Elapsed() const;
  /// Ends the tween where it is; with `complete` it first jumps to its end, firing its
  /// callbacks. Tweens inside a sequence end with their sequence.
  void Kill(bool complete = false) const;
  /// Jumps to the end with its callbacks (no effect on endless loops), then ends if auto-kill.
  void Complete() const;

  explicit operator bool() const { return IsActive(); }
  friend bool operator==(const TweenRef&, const TweenRef&) = default;

protected:
  TweenBase* get() const;
  void DoSetEase(Ease ease, float overshoot) const;
  void DoSetDelay(float seconds) const;
  void DoSetLoops(int loops, LoopType type) const;
  void DoSetRelative(bool relative) const;
  void DoFrom(bool relative) const;
  void DoSetUpdate(UpdateType type) const;
  void DoSetAutoKill(bool autoKill) const;
  void DoSetTarget(const Object* target) const;
  void DoOnStart(std::function<void()> f) const;
  void DoOnUpdate(std::function<void()> f) const;
  void DoOnStepComplete(std::function<void()> f) const;
  void DoOnComplete(std::function<void()> f) const;
  void DoPause() const;
  void DoPlay() const;
  void DoGoto(float time, bool andPlay) const;

  TweenId id_;
};

/// The chainable settings of a tween or sequence, returning the handle itself.
template <class Self>
class TweenSettings : public TweenRef {
public:
  using TweenRef::TweenRef;

  /// `overshoot` is used by the back eases (default 1.70158).
  Self& SetEase(Ease ease, float overshoot = Easing::kDefaultOvershoot) {
    DoSetEase(ease, overshoot);
    return self();
  }
  /// Seconds before the first loop; only before the tween starts.
  Self& SetDelay(float seconds) {
    DoSetDelay(seconds);
    return self();
  }
  /// −1 for endless; 0 counts as 1.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    DoSetLoops(loops, type);
    return self();
  }
  /// End value = start value + the given one (before the tween starts).
  Self& SetRelative(bool relative = true) {
    DoSetRelative(relative);
    return self();
  }
  /// The target jumps to the given value now and animates back to the value it had.
  Self& From(bool relative = false) {
    DoFrom(relative);
    return self();
  }
  Self& SetUpdate(UpdateType type) {
    DoSetUpdate(type);
    return self();
  }
  /// Whether the tween ends itself on completion (default true).
  Self& SetAutoKill(bool autoKill) {
    DoSetAutoKill(autoKill);
    return self();
  }
  /// Links the tween to an object: once the object is destroyed the tween ends quietly, and
  /// `Tweens::Kill(object)` ends it.
  Self& SetTarget(const Object* target) {
    DoSetTarget(target);
    return self();
  }
  Self& SetLink(const Object* target) { return SetTarget(target); }
  /// Once, when the tween first plays after its delay.
  Self& OnStart(std::function<void()> f) {
    DoOnStart(std::move(f));
    return self();
  }
  /// Each update, after the value is applied.
  Self& OnUpdate(std::function<void()> f) {
    DoOnUpdate(std::move(f));
    return self();
  }
  /// At the end of each loop.
  Self& OnStepComplete(std::function<void()> f) {
    DoOnStepComplete(std::move(f));
    return self();
  }
  Self& OnComplete(std::function<void()> f) {
    DoOnComplete(std::move(f));
    return self();
  }
  Self& Pause() {
    DoPause();
    return self();
  }
  Self& Play() {
    DoPlay();
    return self();
  }
  /// Moves to `time` seconds past the delay (loops included); firing callbacks when moving
  /// forward. The tween stays paused there unless `andPlay`.
  Self& Goto(float time, bool andPlay = false) {
    DoGoto(time, andPlay);
    return self();
  }

private:
  Self& self() { return static_cast<Self&>(*this); }
};

/// The handle to a tween that the factories and shortcuts return.
class TweenHandle final : public TweenSettings<TweenHandle> {
public:
  using TweenSettings::TweenSettings;
  TweenHandle() = default;
  TweenHandle(const TweenRef& ref) : TweenSettings(ref.id()) {}
};

}  // namespace roll

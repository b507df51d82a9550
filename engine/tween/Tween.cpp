#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/RotationTweener.h"
#include "engine/tween/ShakeTweener.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/Tweens.h"

#include <memory>

namespace roll {
namespace {

// Catches an empty `std::function` at the call that passed it; calling one later, in an update,
// would throw `std::bad_function_call`.
bool Callable(bool ok, const char* what) {
  if (!ok) log::Warn("tween", "{}: a getter and a setter are needed; no tween made", what);
  return ok;
}

template <class T>
TweenHandle MakeTweener(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
  if (!Callable(getter && setter, "Tween::To")) return {};
  return TweenHandle(
      Tweens::Add(std::make_unique<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration)));
}

}  // namespace

TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                      float duration) {
  return MakeTweener(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                      float duration) {
  return MakeTweener(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                      float duration) {
  return MakeTweener(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                      float duration) {
  return MakeTweener(std::move(getter), std::move(setter), endValue, duration);
}

// The end stays in Euler angles because a quaternion cannot tell a turn of 720 degrees from none.
TweenHandle Tween::Rotate(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 endEuler,
                          float duration, RotateMode mode) {
  if (!Callable(getter && setter, "Tween::Rotate")) return {};
  return TweenHandle(
      Tweens::Add(std::make_unique<RotationTweener>(std::move(getter), std::move(setter), endEuler, duration, mode)));
}

TweenHandle Tween::Shake(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
                         Vector2 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
  if (!Callable(getter && setter, "Tween::Shake")) return {};
  if (Tweens::reducedMotion()) strength = Vector2::zero();
  return TweenHandle(Tweens::Add(std::make_unique<ShakeTweener>(std::move(getter), std::move(setter), duration,
                                                                strength, vibrato, randomness, snapping, fadeOut)));
}

TweenHandle Tween::Virtual(float from, float to, float duration, std::function<void(float)> onUpdate) {
  // Without this, `To` would refuse the empty function, and a caller who only wants OnComplete
  // after `duration` would get no tween.
  if (!onUpdate) onUpdate = [](float) {};
  return To([from] { return from; }, std::move(onUpdate), to, duration);
}

TweenHandle Tween::Virtual(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate) {
  if (!onUpdate) onUpdate = [](Vector3) {};
  return To([from] { return from; }, std::move(onUpdate), to, duration);
}

TweenHandle Tween::DelayedCall(float delay, std::function<void()> callback) {
  // A zero-length tween completes in the update that reaches its delay: with a delay of 0.5, a
  // clock at 0.48 returns early from `MoveTo`; at 0.5 the tween starts, completes and runs the
  // callback. The callback sits in the OnComplete slot, so another OnComplete on the returned
  // handle replaces it, and Kill without `complete` cancels it.
  return To([] { return 0.0f; }, [](float) {}, 1.0f, 0.0f)
      .SetEase(Ease::Linear)
      .SetDelay(delay)
      .OnComplete(std::move(callback));
}

}  // namespace roll

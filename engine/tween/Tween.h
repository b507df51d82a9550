#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

#include <functional>

namespace roll {

/// Makes tweens. Every tween plays from the next tween update of its kind, eases out-quad,
/// reads its start value at its first update after the delay, and ends itself on completion.
/// A tween made through a getter/setter pair is not linked to any object; link it with
/// `SetTarget` when the pair reaches into one (the shortcuts in `roll::tween` do it for you).
class Tween {
public:
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                        float duration);
  static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                        float duration);
  static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                        float duration);
  static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                        float duration);
  /// A rotation to Euler angles `endEuler` (degrees) in the given mode; in the add modes the
  /// angles are a turn added to the start rotation.
  static TweenHandle Rotate(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                            Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
  /// A 2D shake around the value the getter gives at the start (see ShakeTweener); linear ease.
  static TweenHandle Shake(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
                           Vector2 strength, int vibrato = 10, float randomness = 90, bool snapping = false,
                           bool fadeOut = true);
  /// A value with no target: `onUpdate` gets each value from `from` to `to`.
  static TweenHandle Virtual(float from, float to, float duration, std::function<void(float)> onUpdate);
  static TweenHandle Virtual(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate);
  /// Calls `callback` once `delay` seconds have passed (scaled time unless SetUpdate says otherwise).
  static TweenHandle DelayedCall(float delay, std::function<void()> callback);
};

}  // namespace roll

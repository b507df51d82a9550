#pragma once

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

#include <concepts>

namespace roll {

/// A body moved by the physics step: it reports its pose and takes target poses that it
/// reaches during the next step (so it pushes what it meets on the way).
template <class B>
concept MovableBody = requires(B& b, Vector3 p, Quaternion q) {
  { b.position() } -> std::convertible_to<Vector3>;
  { b.rotation() } -> std::convertible_to<Quaternion>;
  b.MovePosition(p);
  b.MoveRotation(q);
};

}  // namespace roll

/// Tweens of a body through `MovePosition` / `MoveRotation`, on the fixed step by default so
/// each physics step gets one target pose. Linked to the body when it is an engine object.
namespace roll::tween {

template <MovableBody B>
TweenHandle DOMove(B* body, Vector3 endValue, float duration) {
  if (!body) {
    log::Warn("tween", "DOMove: no body; no tween made");
    return {};
  }
  const TweenTarget<B> target(body);
  return Tween::To(
             [target]() -> Vector3 {
               const B* b = target.get();
               return b ? Vector3(b->position()) : Vector3::zero();
             },
             [target](Vector3 v) {
               if (B* b = target.get()) b->MovePosition(v);
             },
             endValue, duration)
      .SetUpdate(UpdateType::Fixed)
      .SetTarget(TweenTarget<B>::LinkOf(body));
}

template <MovableBody B>
TweenHandle DORotate(B* body, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast) {
  if (!body) {
    log::Warn("tween", "DORotate: no body; no tween made");
    return {};
  }
  const TweenTarget<B> target(body);
  return Tween::Rotate(
             [target]() -> Quaternion {
               const B* b = target.get();
               return b ? Quaternion(b->rotation()) : Quaternion::identity();
             },
             [target](Quaternion q) {
               if (B* b = target.get()) b->MoveRotation(q);
             },
             endValue, duration, mode)
      .SetUpdate(UpdateType::Fixed)
      .SetTarget(TweenTarget<B>::LinkOf(body));
}

}  // namespace roll::tween

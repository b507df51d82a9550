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
///
/// A tween reads its start where the body is headed: when an earlier tween (in a sequence,
/// say) handed the body a target in this same step, the body reaches it only during the step,
/// so its reported pose is one step behind.
namespace roll::tween {

namespace detail {
template <class B>
Vector3 HeadedPosition(const B& b) {
  if constexpr (requires { b.pendingMovePosition(); })
    if (auto p = b.pendingMovePosition()) return *p;
  return b.position();
}
template <class B>
Quaternion HeadedRotation(const B& b) {
  if constexpr (requires { b.pendingMoveRotation(); })
    if (auto q = b.pendingMoveRotation()) return *q;
  return b.rotation();
}
}  // namespace detail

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
               return b ? detail::HeadedPosition(*b) : Vector3::zero();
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
               return b ? detail::HeadedRotation(*b) : Quaternion::identity();
             },
             [target](Quaternion q) {
               if (B* b = target.get()) b->MoveRotation(q);
             },
             endValue, duration, mode)
      .SetUpdate(UpdateType::Fixed)
      .SetTarget(TweenTarget<B>::LinkOf(body));
}

}  // namespace roll::tween

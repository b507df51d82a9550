#pragma once

#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/Tweens.h"

#include <concepts>

namespace roll {

/// Something with an alpha of its own (a canvas group).
template <class T>
concept HasAlpha = requires(T& t, float a) {
  { t.alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};

/// Something with a colour (an image, a text).
template <class T>
concept HasColor = requires(T& t, Color c) {
  { t.color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};

/// Something placed by an anchored position (a rect transform).
template <class T>
concept HasAnchoredPosition = requires(T& t, Vector2 p) {
  { t.anchoredPosition() } -> std::convertible_to<Vector2>;
  t.SetAnchoredPosition(p);
};

}  // namespace roll

/// Tweens of UI-like targets, linked to the target when it is an engine object.
namespace roll::tween {

/// The alpha alone: a target's own alpha when it has one, else the alpha of its colour (the
/// other channels are read afresh each update and left as they are).
template <class T>
requires HasAlpha<T> || HasColor<T> TweenHandle DOFade(T* target, float endAlpha, float duration) {
  if (!target) {
    log::Warn("tween", "DOFade: no target; no tween made");
    return {};
  }
  const TweenTarget<T> ref(target);
  TweenHandle h;
  if constexpr (HasAlpha<T>) {
    h = Tween::To(
        [ref]() -> float {
          const T* t = ref.get();
          return t ? static_cast<float>(t->alpha()) : 0.0f;
        },
        [ref](float a) {
          if (T* t = ref.get()) t->SetAlpha(a);
        },
        endAlpha, duration);
  } else {
    h = Tween::To(
        [ref]() -> float {
          const T* t = ref.get();
          return t ? Color(t->color()).a : 0.0f;
        },
        [ref](float a) {
          if (T* t = ref.get()) {
            Color c = t->color();
            c.a = a;
            t->SetColor(c);
          }
        },
        endAlpha, duration);
  }
  return h.SetTarget(TweenTarget<T>::LinkOf(target));
}

/// Moves the anchored position (the pivot's place from its anchors, in canvas units).
template <HasAnchoredPosition T>
TweenHandle DOAnchorPos(T* target, Vector2 endValue, float duration) {
  if (!target) {
    log::Warn("tween", "DOAnchorPos: no target; no tween made");
    return {};
  }
  const TweenTarget<T> ref(target);
  return Tween::To(
             [ref]() -> Vector2 {
               const T* t = ref.get();
               return t ? Vector2(t->anchoredPosition()) : Vector2::zero();
             },
             [ref](Vector2 p) {
               if (T* t = ref.get()) t->SetAnchoredPosition(p);
             },
             endValue, Tweens::SlideDuration(duration))
      .SetTarget(TweenTarget<T>::LinkOf(target));
}

/// One axis of the anchored position (0 x, 1 y); the other is read afresh each update and kept.
template <HasAnchoredPosition T>
TweenHandle DOAnchorPosAxis(T* target, int axis, float endValue, float duration) {
  if (!target) {
    log::Warn("tween", "DOAnchorPos: no target; no tween made");
    return {};
  }
  const TweenTarget<T> ref(target);
  return Tween::To(
             [ref, axis]() -> float {
               const T* t = ref.get();
               return t ? Vector2(t->anchoredPosition())[axis] : 0.0f;
             },
             [ref, axis](float v) {
               if (T* t = ref.get()) {
                 Vector2 p = t->anchoredPosition();
                 p[axis] = v;
                 t->SetAnchoredPosition(p);
               }
             },
             endValue, Tweens::SlideDuration(duration))
      .SetTarget(TweenTarget<T>::LinkOf(target));
}
template <HasAnchoredPosition T>
TweenHandle DOAnchorPosX(T* target, float endValue, float duration) {
  return DOAnchorPosAxis(target, 0, endValue, duration);
}
template <HasAnchoredPosition T>
TweenHandle DOAnchorPosY(T* target, float endValue, float duration) {
  return DOAnchorPosAxis(target, 1, endValue, duration);
}

/// The whole colour of a graphic (its alpha too).
template <HasColor T>
TweenHandle DOColor(T* target, Color endValue, float duration) {
  if (!target) {
    log::Warn("tween", "DOColor: no target; no tween made");
    return {};
  }
  const TweenTarget<T> ref(target);
  return Tween::To(
             [ref]() -> Color {
               const T* t = ref.get();
               return t ? Color(t->color()) : Color::white();
             },
             [ref](Color c) {
               if (T* t = ref.get()) t->SetColor(c);
             },
             endValue, duration)
      .SetTarget(TweenTarget<T>::LinkOf(target));
}

/// Shakes the anchored position and brings it back: max(2, ⌊vibrato × duration⌋) linear
/// segments, the first in a random direction, each next one turned by 180° ± `randomness`
/// degrees; `strength` is the reach on x and y, falling segment by segment with `fadeOut`;
/// `snapping` keeps whole units.
template <HasAnchoredPosition T>
TweenHandle DOShakeAnchorPos(T* target, float duration, Vector2 strength, int vibrato = 10, float randomness = 90,
                             bool snapping = false, bool fadeOut = true) {
  if (!target) {
    log::Warn("tween", "DOShakeAnchorPos: no target; no tween made");
    return {};
  }
  const TweenTarget<T> ref(target);
  return Tween::Shake(
             [ref]() -> Vector2 {
               const T* t = ref.get();
               return t ? Vector2(t->anchoredPosition()) : Vector2::zero();
             },
             [ref](Vector2 p) {
               if (T* t = ref.get()) t->SetAnchoredPosition(p);
             },
             duration, strength, vibrato, randomness, snapping, fadeOut)
      .SetTarget(TweenTarget<T>::LinkOf(target));
}

template <HasAnchoredPosition T>
TweenHandle DOShakeAnchorPos(T* target, float duration, float strength = 100, int vibrato = 10, float randomness = 90,
                             bool snapping = false, bool fadeOut = true) {
  return DOShakeAnchorPos(target, duration, Vector2(strength, strength), vibrato, randomness, snapping, fadeOut);
}

}  // namespace roll::tween

/*
 * Builds tweens that drive a transform's position, rotation or scale by wiring its accessors into
 * `Tween::To` or `Tween::Rotate`. The public shortcuts mostly pick an accessor pair and a name for
 * the warning; the shared helpers check for null, wrap the accessors in closures and link the
 * result with `SetTarget`. Single-axis shortcuts narrow a vector property to one float and then
 * take the same path. The closures run later, when the tween is updated or a setting such as From
 * needs them.
 */
#include "engine/tween/TransformShortcuts.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace roll::tween {
namespace {

bool Present(const Transform* t, const char* what) {
  if (!t) log::Warn("tween", "{}: no transform; no tween made", what);
  return t != nullptr;
}

// A tween of one transform property through Ref-checked accessors, linked to the transform.
template <class V, class Get, class Set>
TweenHandle Make(const char* what, Transform* target, Get get, Set set, V endValue, float duration) {
  // Tested before the `Ref` is built, so the warning can name the shortcut and the caller gets an
  // empty handle, on which chained settings do nothing.
  if (!Present(target, what)) return {};
  // The closures outlive this call, so they hold a `Ref` and not the raw pointer. The link alone
  // does not cover every write: `TweenBase::Advance` checks the target first, but an OnStart
  // callback may then destroy the transform before the value is applied.
  const Ref<Transform> ref(target);
  return Tween::To(
             [ref, get]() -> V {
               const Transform* t = ref.get();
               return t ? get(*t) : V{};
             },
             [ref, set](V v) {
               if (Transform* t = ref.get()) set(*t, v);
             },
             endValue, duration)
      .SetTarget(target);
}

// One axis of a Vector3 property.
template <int Axis, class Get, class Set>
TweenHandle MakeAxis(const char* what, Transform* target, Get get, Set set, float endValue, float duration) {
  return Make<float>(
      what, target, [get](const Transform& t) { return get(t)[Axis]; },
      [get, set](Transform& t, float v) {
        // Read afresh on each write, so the other two axes keep what was last set and DOMoveX and
        // DOMoveY can run together. With the position at (1, 2, 3), a Y tween at 3.5 writes (1,
        // 3.5, 3).
        Vector3 p = get(t);
        p[Axis] = v;
        set(t, p);
      },
      endValue, duration);
}

Vector3 WorldPos(const Transform& t) { return t.position(); }
void SetWorldPos(Transform& t, Vector3 v) { t.SetPosition(v); }
Vector3 LocalPos(const Transform& t) { return t.localPosition(); }
void SetLocalPos(Transform& t, Vector3 v) { t.SetLocalPosition(v); }

// Separate from `Make` because there the end value has the getter's type, while here the property
// is a quaternion and the end is Euler angles, read according to `mode`.
TweenHandle MakeRotation(const char* what, Transform* target, bool local, Vector3 endValue, float duration,
                         RotateMode mode) {
  if (!Present(target, what)) return {};
  const Ref<Transform> ref(target);
  return Tween::Rotate(
             [ref, local] {
               const Transform* t = ref.get();
               return t ? (local ? t->localRotation() : t->rotation()) : Quaternion::identity();
             },
             [ref, local](Quaternion q) {
               if (Transform* t = ref.get()) local ? t->SetLocalRotation(q) : t->SetRotation(q);
             },
             endValue, duration, mode)
      .SetTarget(target);
}

}  // namespace

TweenHandle DOMove(Transform* target, Vector3 endValue, float duration) {
  return Make<Vector3>("DOMove", target, WorldPos, SetWorldPos, endValue, duration);
}
TweenHandle DOMoveX(Transform* target, float endValue, float duration) {
  return MakeAxis<0>("DOMoveX", target, WorldPos, SetWorldPos, endValue, duration);
}
TweenHandle DOMoveY(Transform* target, float endValue, float duration) {
  return MakeAxis<1>("DOMoveY", target, WorldPos, SetWorldPos, endValue, duration);
}
TweenHandle DOMoveZ(Transform* target, float endValue, float duration) {
  return MakeAxis<2>("DOMoveZ", target, WorldPos, SetWorldPos, endValue, duration);
}

TweenHandle DOLocalMove(Transform* target, Vector3 endValue, float duration) {
  return Make<Vector3>("DOLocalMove", target, LocalPos, SetLocalPos, endValue, duration);
}
TweenHandle DOLocalMoveX(Transform* target, float endValue, float duration) {
  return MakeAxis<0>("DOLocalMoveX", target, LocalPos, SetLocalPos, endValue, duration);
}
TweenHandle DOLocalMoveY(Transform* target, float endValue, float duration) {
  return MakeAxis<1>("DOLocalMoveY", target, LocalPos, SetLocalPos, endValue, duration);
}
TweenHandle DOLocalMoveZ(Transform* target, float endValue, float duration) {
  return MakeAxis<2>("DOLocalMoveZ", target, LocalPos, SetLocalPos, endValue, duration);
}

TweenHandle DORotate(Transform* target, Vector3 endValue, float duration, RotateMode mode) {
  return MakeRotation("DORotate", target, false, endValue, duration, mode);
}
TweenHandle DOLocalRotate(Transform* target, Vector3 endValue, float duration, RotateMode mode) {
  return MakeRotation("DOLocalRotate", target, true, endValue, duration, mode);
}

TweenHandle DOScale(Transform* target, Vector3 endValue, float duration) {
  return Make<Vector3>(
      "DOScale", target, [](const Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 v) { t.SetLocalScale(v); }, endValue, duration);
}
TweenHandle DOScale(Transform* target, float endValue, float duration) {
  // One vector tween, so the three axes share a clock and a handle: 2 becomes (2, 2, 2).
  return DOScale(target, Vector3(endValue, endValue, endValue), duration);
}

}  // namespace roll::tween

#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace roll {
class Transform;
}

/// Tweens of a transform, linked to it: they end quietly once the transform is destroyed.
/// A null transform makes no tween (an empty handle, and a warning).
namespace roll::tween {

/// World position.
TweenHandle DOMove(Transform* target, Vector3 endValue, float duration);
TweenHandle DOMoveX(Transform* target, float endValue, float duration);
TweenHandle DOMoveY(Transform* target, float endValue, float duration);
TweenHandle DOMoveZ(Transform* target, float endValue, float duration);
/// Position relative to the parent.
TweenHandle DOLocalMove(Transform* target, Vector3 endValue, float duration);
TweenHandle DOLocalMoveX(Transform* target, float endValue, float duration);
TweenHandle DOLocalMoveY(Transform* target, float endValue, float duration);
TweenHandle DOLocalMoveZ(Transform* target, float endValue, float duration);
/// World rotation to Euler angles (degrees).
TweenHandle DORotate(Transform* target, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
/// Rotation relative to the parent, to Euler angles (degrees).
TweenHandle DOLocalRotate(Transform* target, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
/// Local scale.
TweenHandle DOScale(Transform* target, Vector3 endValue, float duration);
TweenHandle DOScale(Transform* target, float endValue, float duration);

}  // namespace roll::tween

#pragma once

namespace roll {

/// How a tween's progress maps to its value: p in [0, 1] in, eased value out (0 at 0, 1 at 1;
/// back and elastic eases leave [0, 1] on the way).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

class Easing {
public:
  /// How far back eases overshoot unless told otherwise.
  static constexpr float kDefaultOvershoot = 1.70158f;

  /// The eased value at progress p (clamped to [0, 1]). `overshoot` is used by the back eases only.
  static float Evaluate(Ease ease, float p, float overshoot = kDefaultOvershoot);
  /// The ease with the same start and end that stays within [0, 1]: a back or elastic ease
  /// becomes the quadratic (back) or cubic (elastic) of its direction; every other is itself.
  static Ease WithoutOvershoot(Ease ease);
};

}  // namespace roll

#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace roll {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal curvature, each shifted and lifted so that neighbours meet. At p =
// 1/2.75 the first gives 1, and the second gives 7.5625 × (0.5/2.75)² + 0.75 = 0.25 + 0.75 = 1.
// Changing one constant alone opens a jump.
float OutBounce(float p) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (p < 1.0f / d) return n * p * p;
  if (p < 2.0f / d) {
    p -= 1.5f / d;
    return n * p * p + 0.75f;
  }
  if (p < 2.5f / d) {
    p -= 2.25f / d;
    return n * p * p + 0.9375f;
  }
  p -= 2.625f / d;
  return n * p * p + 0.984375f;
}

// 1 − (1 − p)^n, and the in-out blend of p^n, for the polynomial families.
float InPow(float p, int n) {
  // Starts at the first power and multiplies n − 1 times, so n must be at least 1.
  float r = p;
  for (int i = 1; i < n; ++i) r *= p;
  return r;
}
float OutPow(float p, int n) { return 1.0f - InPow(1.0f - p, n); }
float InOutPow(float p, int n) {
  // Both halves give 0.5 in the middle. For p = 0.75 and n = 2 the second half gives 1 − 0.5²/2 =
  // 0.875.
  if (p < 0.5f) return InPow(2.0f * p, n) / 2.0f;
  return 1.0f - InPow(-2.0f * p + 2.0f, n) / 2.0f;
}

}  // namespace

Ease Easing::WithoutOvershoot(Ease ease) {
  switch (ease) {
    case Ease::InBack: return Ease::InQuad;
    case Ease::OutBack: return Ease::OutQuad;
    case Ease::InOutBack: return Ease::InOutQuad;
    case Ease::InElastic: return Ease::InCubic;
    case Ease::OutElastic: return Ease::OutCubic;
    case Ease::InOutElastic: return Ease::InOutCubic;
    default: return ease;
  }
}

float Easing::Evaluate(Ease ease, float p, float overshoot) {
  p = p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
  const float s = overshoot;
  switch (ease) {
    case Ease::Linear: return p;
    case Ease::InSine: return 1.0f - std::cos(p * kPi / 2.0f);
    case Ease::OutSine: return std::sin(p * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * p) - 1.0f) / 2.0f;
    case Ease::InQuad: return p * p;
    case Ease::OutQuad: return -p * (p - 2.0f);
    case Ease::InOutQuad: return InOutPow(p, 2);
    case Ease::InCubic: return InPow(p, 3);
    case Ease::OutCubic: return OutPow(p, 3);
    case Ease::InOutCubic: return InOutPow(p, 3);
    case Ease::InQuart: return InPow(p, 4);
    case Ease::OutQuart: return OutPow(p, 4);
    case Ease::InOutQuart: return InOutPow(p, 4);
    case Ease::InQuint: return InPow(p, 5);
    case Ease::OutQuint: return OutPow(p, 5);
    case Ease::InOutQuint: return InOutPow(p, 5);
    case Ease::InExpo: return p == 0.0f ? 0.0f : std::exp2(10.0f * p - 10.0f);
    case Ease::OutExpo: return p == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * p);
    case Ease::InOutExpo:
      if (p == 0.0f || p == 1.0f) return p;
      return p < 0.5f ? std::exp2(20.0f * p - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * p + 10.0f)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - p * p);
    case Ease::OutCirc: return std::sqrt(1.0f - (p - 1.0f) * (p - 1.0f));
    case Ease::InOutCirc:
      return p < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * p * p)) / 2.0f
                      : (std::sqrt(1.0f - (-2.0f * p + 2.0f) * (-2.0f * p + 2.0f)) + 1.0f) / 2.0f;
    case Ease::InElastic: {
      if (p == 0.0f || p == 1.0f) return p;
      constexpr float c = 2.0f * kPi / 3.0f;
      return -std::exp2(10.0f * p - 10.0f) * std::sin((10.0f * p - 10.75f) * c);
    }
    case Ease::OutElastic: {
      if (p == 0.0f || p == 1.0f) return p;
      constexpr float c = 2.0f * kPi / 3.0f;
      return std::exp2(-10.0f * p) * std::sin((10.0f * p - 0.75f) * c) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (p == 0.0f || p == 1.0f) return p;
      constexpr float c = 2.0f * kPi / 4.5f;
      const float wave = std::sin((20.0f * p - 11.125f) * c);
      return p < 0.5f ? -(std::exp2(20.0f * p - 10.0f) * wave) / 2.0f
                      : (std::exp2(-20.0f * p + 10.0f) * wave) / 2.0f + 1.0f;
    }
    case Ease::InBack: return p * p * ((s + 1.0f) * p - s);
    case Ease::OutBack: {
      const float q = p - 1.0f;
      return q * q * ((s + 1.0f) * q + s) + 1.0f;
    }
    case Ease::InOutBack: {
      const float c = s * 1.525f;
      if (p < 0.5f) {
        const float q = 2.0f * p;
        return q * q * ((c + 1.0f) * q - c) / 2.0f;
      }
      const float q = 2.0f * p - 2.0f;
      return (q * q * ((c + 1.0f) * q + c) + 2.0f) / 2.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - p);
    case Ease::OutBounce: return OutBounce(p);
    case Ease::InOutBounce:
      return p < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * p)) / 2.0f : (1.0f + OutBounce(2.0f * p - 1.0f)) / 2.0f;
  }
  return p;
}

}  // namespace roll

#include "engine/ui/CanvasScaler.h"

#include "engine/content/Reflection.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace roll {

float CanvasScaler::ScaleFor(int width, int height) const {
  // An unusable reference resolution falls back to the fixed factor, which also avoids dividing by
  // zero.
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
    return scaleFactor > 0 ? scaleFactor : 1.0f;
  const float sx = static_cast<float>(width) / referenceResolution.x;
  const float sy = static_cast<float>(height) / referenceResolution.y;
  // The logarithms below need positive scales.
  if (sx <= 0 || sy <= 0) return 1.0f;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blended in log space, so a screen twice as wide and half as high keeps the scale at 0.5.
      const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // A 2160 × 1920 screen against 1080 × 1920 has scales 2 and 1; at a match of 0.5 their logs
      // 1 and 0 blend to 0.5, giving about 1.41.
      return std::exp2(std::lerp(std::log2(sx), std::log2(sy), m));
    }
  }
}

// clang-format off
void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor).Range(0.01, 100)
      .Field("referenceResolution", &CanvasScaler::referenceResolution).Range(1, kMaxCanvasLength)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight).Range(0, 1);
}
// clang-format on

ROLL_ENUM(CanvasScaleMode, {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                            {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}})
ROLL_ENUM(ScreenMatchMode, {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                            {"Expand", ScreenMatchMode::Expand},
                            {"Shrink", ScreenMatchMode::Shrink}})
ROLL_COMPONENT(CanvasScaler, roll::Component)

}  // namespace roll

#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace roll {

template <class>
class TypeBuilder;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
/// How a screen of another shape than the reference is matched:
/// - MatchWidthOrHeight: the width's and the height's scales blended by `matchWidthOrHeight`
///   (0 width, 1 height) on a logarithmic scale;
/// - Expand: the smaller of the two, so the whole reference area is always on screen (a
///   portrait layout in a landscape window keeps its height and gains width);
/// - Shrink: the larger of the two, so the reference area always covers the screen.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

/// Sets the pixels per canvas unit of the canvas on its object. Screens are measured in drawable
/// pixels, so a high-DPI window gets a larger factor and the same layout.
class CanvasScaler final : public Component {
public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  /// Canvas units per pixel at `ConstantPixelSize`.
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;

  /// Pixels per canvas unit for a screen of this size.
  float ScaleFor(int width, int height) const;

  /// Content fields: "uiScaleMode", "scaleFactor", "referenceResolution", "screenMatchMode",
  /// "matchWidthOrHeight".
  static void Reflect(TypeBuilder<CanvasScaler>& t);
};

}  // namespace roll

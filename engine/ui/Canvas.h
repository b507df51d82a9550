#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace roll {

template <class>
class TypeBuilder;
class RectTransform;

/// The root of a UI tree drawn over the 3D scene in screen space. The canvas covers the whole
/// screen: its rect transform is sized to the screen divided by the scale factor (see
/// `CanvasScaler`), its transform sits at the screen's centre, in pixels, scaled by that
/// factor, so world space under a canvas is screen pixels with the origin at the bottom-left.
/// Canvases draw and take pointer hits in `sortingOrder` (higher on top); at equal order, the
/// one enabled later is on top. A canvas below another canvas is part of the outer one.
class Canvas final : public Component {
public:
  int sortingOrder = 0;

  /// Pixels per canvas unit, as of the last layout.
  float scaleFactor() const { return scaleFactor_; }
  bool isRootCanvas() const;
  RectTransform* rectTransform() const;

  /// Root canvases that are enabled on active objects, bottom first.
  static std::vector<Canvas*> SortedRoots();
  /// Lays every canvas out now, so rects made or changed this frame (cards just created under
  /// a layout group) report their places before the next layout pass.
  static void ForceUpdateCanvases();

  /// Sizes and places the canvas for a screen of the given pixels (the layout pass).
  void FitScreen(int width, int height);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Content fields: "sortingOrder".
  static void Reflect(TypeBuilder<Canvas>& t);

private:
  float scaleFactor_ = 1.0f;
  long long enableOrder_ = 0;
};

}  // namespace roll

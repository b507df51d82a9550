#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace roll {

template <class>
class TypeBuilder;
class RectTransform;

enum class FitMode { Unconstrained, PreferredSize };

/// Sizes its rect to what its content wants on the chosen axes: the children of its layout
/// group (a list that grows with its cards), or its text.
class ContentSizeFitter final : public Component {
public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  /// Sets the size delta before the rect is laid out in `parentRect` (the layout pass).
  void Fit(RectTransform& rt, const Rect& parentRect);

  /// Content fields: "horizontalFit", "verticalFit".
  static void Reflect(TypeBuilder<ContentSizeFitter>& t);
};

}  // namespace roll

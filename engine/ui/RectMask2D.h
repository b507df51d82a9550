#pragma once

#include "engine/core/Component.h"

namespace roll {

template <class>
class TypeBuilder;

/// Clips everything below it to its rect (as placed on screen, so a rotated mask clips to its
/// bounding box), for drawing and for pointer hits: the viewport of a scroll view.
class RectMask2D final : public Component {
public:
  static void Reflect(TypeBuilder<RectMask2D>& t);
};

}  // namespace roll

#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

/// Scroll positions that centre an item of a scroll view's content, and a glide there.
class ScrollViewFocusFunctions {
public:
  /// The normalised scroll position that centres `focusPoint` (content units from the
  /// content's lower-left corner). Per axis, only when that axis scrolls and the scaled content
  /// is larger than the viewport (the content's parent); clamped to [0, 1]. Other axes keep
  /// the current position.
  static roll::Vector2 CalculateFocusedScrollPosition(const roll::ScrollRect& scrollView, roll::Vector2 focusPoint);
  /// The same for the centre of `item`, a rectangle somewhere inside the content.
  static roll::Vector2 CalculateFocusedScrollPosition(const roll::ScrollRect& scrollView,
                                                      const roll::RectTransform& item);
  /// Glides from the current position until `item` is centred, easing out over 1/`speed`
  /// seconds of unscaled time; the target is recomputed every frame, so items appended during
  /// the glide are followed. Ends at once if either is gone.
  static roll::Routine FocusOnItemRoutine(roll::Ref<roll::ScrollRect> scrollView, roll::Ref<roll::RectTransform> item,
                                          float speed);

private:
  static roll::Routine LerpToScrollPositionRoutine(roll::Ref<roll::ScrollRect> scrollView, float speed,
                                                   roll::Ref<roll::RectTransform> item);
};

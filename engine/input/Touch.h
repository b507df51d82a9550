#pragma once

#include "engine/math/Vector2.h"

namespace roll {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen during this frame.
struct Touch {
  /// Stays the same for the whole stroke; the smallest number not in use when the finger went down.
  int fingerId = 0;
  /// Pixels, origin at the bottom-left corner, y up.
  Vector2 position;
  /// Pixels moved since the previous frame.
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace roll

#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

/// Turns a press-drag on the touch screen or with the left mouse button into one-frame swipe
/// flags. A stroke longer than 125 screen pixels yields one horizontal and one vertical flag
/// and ends the stroke, so one press gives at most one swipe. A flick of a gamepad's left stick
/// counts as a stroke in its direction.
class SwipeControls : public roll::Component {
public:
  /// Stroke length, in raw screen pixels, that a drag must exceed to count as a swipe.
  static constexpr float kSwipeThreshold = 125.0f;

  /// The flags are true only from the update that recognised a stroke to the next update.
  bool SwipeLeft() const { return swipeLeft; }
  bool SwipeRight() const { return swipeRight; }
  bool SwipeUp() const { return swipeUp; }
  bool SwipeDown() const { return swipeDown; }
  /// Pointer position minus the stroke's start, in pixels; zero when no stroke is in progress.
  roll::Vector2 SwipeDelta() const { return swipeDelta; }

  void Update() override;

private:
  void Reset();

  bool swipeLeft = false;
  bool swipeRight = false;
  bool swipeUp = false;
  bool swipeDown = false;
  bool isDraging = false;
  roll::Vector2 startTouch;
  roll::Vector2 swipeDelta;
};

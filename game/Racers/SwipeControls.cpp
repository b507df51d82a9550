#include "game/Racers/SwipeControls.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

using namespace roll;

void SwipeControls::Update() {
  swipeLeft = swipeRight = swipeUp = swipeDown = false;
  // A flick of a gamepad's stick is a stroke of its own, in its direction.
  if (const Vector2 flick = Input::stickFlick(); flick.magnitude() > 0) {
    (flick.x < 0 ? swipeLeft : swipeRight) = true;
    (flick.y < 0 ? swipeDown : swipeUp) = true;
  }
  if (EventSystem::PointerTakenByUI()) return Reset();  // a stroke on a button steers nothing

  if (Input::GetMouseButtonDown(0)) {
    isDraging = true;
    Vector3 mouse = Input::mousePosition();
    startTouch = Vector2(mouse.x, mouse.y);
  } else if (Input::GetMouseButtonUp(0)) {
    Reset();
  }

  if (Input::touchCount() > 0) {
    Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
      isDraging = true;
      startTouch = touch.position;
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      Reset();
    }
  }

  swipeDelta = Vector2::zero();
  if (isDraging) {
    if (Input::touchCount() > 0) {
      swipeDelta = Input::GetTouch(0).position - startTouch;
    } else if (Input::GetMouseButton(0)) {
      Vector3 mouse = Input::mousePosition();
      swipeDelta = Vector2(mouse.x, mouse.y) - startTouch;
    }
  }

  if (swipeDelta.magnitude() > kSwipeThreshold) {
    // Both axes are flagged on every stroke; zero counts as right and as up.
    if (swipeDelta.x < 0)
      swipeLeft = true;
    else
      swipeRight = true;
    if (swipeDelta.y < 0)
      swipeDown = true;
    else
      swipeUp = true;
    Reset();
  }
}

void SwipeControls::Reset() {
  isDraging = false;
  startTouch = Vector2::zero();
  swipeDelta = Vector2::zero();
}

ROLL_COMPONENT(SwipeControls, roll::Component)

#include "game/UI/AccessUIController.h"

#include "engine/content/Reflection.h"

void AccessUIController::AppearAnimation() { Open(gameObject()); }

void AccessUIController::DisappearAnimation() { Close(); }

void AccessUIController::Reflect(roll::TypeBuilder<AccessUIController>& t) {
  t.Operation("AppearAnimation", &AccessUIController::AppearAnimation)
      .Operation("DisappearAnimation", &AccessUIController::DisappearAnimation);
}

ROLL_COMPONENT(AccessUIController, AnimatedPopup)

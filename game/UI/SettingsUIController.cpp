#include "game/UI/SettingsUIController.h"

#include "engine/content/Reflection.h"

void SettingsUIController::AppearAnimation() { Open(gameObject()); }

void SettingsUIController::DisappearAnimation() { Close(); }

void SettingsUIController::Reflect(roll::TypeBuilder<SettingsUIController>& t) {
  t.Operation("AppearAnimation", &SettingsUIController::AppearAnimation)
      .Operation("DisappearAnimation", &SettingsUIController::DisappearAnimation);
}

ROLL_COMPONENT(SettingsUIController, AnimatedPopup)

/*
 * Connects the restart popup's controls to the opening and closing inherited from AnimatedPopup
 * and to RaceRestart.
 */
#include "game/UI/RestartUIController.h"

#include "game/Race/RaceRestart.h"

#include "engine/content/Reflection.h"

// The parent passed here is not declared by this class; it is inherited from AnimatedPopup.
void RestartUIController::AppearAnimation() { Open(parent.get()); }

void RestartUIController::DisappearAnimation() { Close(); }

void RestartUIController::OnClickRestartButton() { RaceRestart::RestartRace(); }

void RestartUIController::Reflect(roll::TypeBuilder<RestartUIController>& t) {
  t.Operation("AppearAnimation", &RestartUIController::AppearAnimation)
      .Operation("DisappearAnimation", &RestartUIController::DisappearAnimation)
      .Operation("OnClickRestartButton", &RestartUIController::OnClickRestartButton);
}

ROLL_COMPONENT(RestartUIController, AnimatedPopup)

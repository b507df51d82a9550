/*
 * Ties one panel to two race events: the start event activates it and the player's finish event
 * deactivates it, with both subscriptions held between OnEnable and OnDisable.
 */
#include "game/UI/MainCanvasController.h"

#include "game/Race/RaceActions.h"

#include "engine/content/Reflection.h"

void MainCanvasController::OnEnable() {
  RaceActions::OnStartRace.Subscribe(this, &MainCanvasController::OpenInRacePanel);
  RaceActions::OnPlayerFinishRace.Subscribe(this, &MainCanvasController::CloseFinishRacePanel);
}

void MainCanvasController::OnDisable() {
  RaceActions::OnStartRace.Unsubscribe(this, &MainCanvasController::OpenInRacePanel);
  RaceActions::OnPlayerFinishRace.Unsubscribe(this, &MainCanvasController::CloseFinishRacePanel);
}

void MainCanvasController::OpenInRacePanel() { inRacePanel->SetActive(true); }

// The panel switched off here is inRacePanel, the same one OpenInRacePanel switches on.
void MainCanvasController::CloseFinishRacePanel() { inRacePanel->SetActive(false); }

void MainCanvasController::Reflect(roll::TypeBuilder<MainCanvasController>& t) {
  t.Field("inRacePanel", &MainCanvasController::inRacePanel).Required();
}

ROLL_COMPONENT(MainCanvasController, roll::Component)

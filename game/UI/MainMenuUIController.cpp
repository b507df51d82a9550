/*
 * Fills the menu in Awake: first the level label, then either the name label or the name popup,
 * and last the finish panel. Player name and race result come from static state, so the menu needs
 * no reference to the race. When the popup has saved a name it calls back into
 * UpdatePlayerNameText.
 */
#include "game/UI/MainMenuUIController.h"

#include "game/Core/GameSceneManager.h"
#include "game/Progress/PlayerName.h"
#include "game/Race/RaceActions.h"
#include "game/UI/PopupNameUIController.h"

#include "engine/content/Reflection.h"

#include <string>

using namespace roll;

void MainMenuUIController::Awake() {
  SetPlayerLevel();
  HandlePlayerNamePanel();
  SetFinishRacePanel();
}

void MainMenuUIController::SetPlayerLevel() {
  // Initialize runs before currentLevel is read.
  levelsSO->Initialize();
  // The first level reads as 1.
  playerLevel->SetText("Level: " + std::to_string(levelsSO->currentLevel + 1));
}

void MainMenuUIController::HandlePlayerNamePanel() {
  PlayerName::LoadPlayerName();
  if (PlayerName::myPlayerName.empty()) {
    // The label stays hidden while there is no name to show; UpdatePlayerNameText turns it on
    // again after the popup's save.
    playerName->gameObject()->SetActive(false);
    popupNameUI->gameObject()->SetActive(true);
  } else {
    popupNameUI->gameObject()->SetActive(false);
    UpdatePlayerNameText();
  }
}

void MainMenuUIController::UpdatePlayerNameText() {
  playerName->SetText(PlayerName::myPlayerName);
  playerName->gameObject()->SetActive(true);
}

// The flag is passed on in both states, so a false value also hides a panel that was left active
// in the scene.
void MainMenuUIController::SetFinishRacePanel() { finishRacePanel->SetActive(RaceActions::isFinishRace); }

void MainMenuUIController::OnClickRaceButton() {
  GameSceneManager::Request(GameSceneManager::kGameplayScene);
}

void MainMenuUIController::Reflect(TypeBuilder<MainMenuUIController>& t) {
  t.Field("finishRacePanel", &MainMenuUIController::finishRacePanel).Required()
      .Field("levelsSO", &MainMenuUIController::levelsSO).Required()
      .Field("popupNameUI", &MainMenuUIController::popupNameUI).Required()
      .Field("playerName", &MainMenuUIController::playerName).Required()
      .Field("playerLevel", &MainMenuUIController::playerLevel).Required()
      .Operation("HandlePlayerNamePanel", &MainMenuUIController::HandlePlayerNamePanel)
      .Operation("UpdatePlayerNameText", &MainMenuUIController::UpdatePlayerNameText)
      .Operation("OnClickRaceButton", &MainMenuUIController::OnClickRaceButton);
}

ROLL_COMPONENT(MainMenuUIController, roll::Component)

#include "game/UI/MainMenuUIController.h"

#include "game/Core/GameSceneManager.h"
#include "game/Progress/PlayerName.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceResult.h"
#include "game/UI/GameText.h"
#include "game/UI/PopupNameUIController.h"

#include "engine/content/Reflection.h"
#include "engine/storage/Prefs.h"

#include <string>

using namespace roll;

void MainMenuUIController::Awake() {
  SetPlayerLevel();
  HandlePlayerNamePanel();
  SetFinishRacePanel();
  SetProgressNotice();
}

void MainMenuUIController::SetPlayerLevel() {
  levelsSO->Initialize();
  // The first level reads as 1.
  playerLevel->SetLocalized(LocalText(GameText::kLevel).Count(static_cast<long long>(levelsSO->currentLevel) + 1));
  roll::Sprite* picture = levelsSO->CurrentWorldSprite();
  if (worldPicture) worldPicture->SetSprite(picture);
  if (worldPictureCard) worldPictureCard->SetActive(picture && worldPicture);
}

void MainMenuUIController::HandlePlayerNamePanel() {
  PlayerName::LoadPlayerName(static_cast<std::size_t>(popupNameUI->NameLimit()));
  if (!PlayerName::HasVisibleCharacter(PlayerName::myPlayerName)) {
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

void MainMenuUIController::SetFinishRacePanel() {
  // A reward left unclaimed when the game last closed is shown now.
  RaceResult::Restore();
  finishRacePanel->SetActive(RaceActions::isFinishRace);
}

void MainMenuUIController::SetProgressNotice() {
  if (progressNotice) progressNotice->SetActive(!Prefs::Persistent());
}

void MainMenuUIController::OnClickRaceButton() { GameSceneManager::Request(GameSceneManager::kGameplayScene); }

// clang-format off
void MainMenuUIController::Reflect(TypeBuilder<MainMenuUIController>& t) {
  t.Field("finishRacePanel", &MainMenuUIController::finishRacePanel).Required()
      .Field("levelsSO", &MainMenuUIController::levelsSO).Required()
      .Field("popupNameUI", &MainMenuUIController::popupNameUI).Required()
      .Field("playerName", &MainMenuUIController::playerName).Required()
      .Field("playerLevel", &MainMenuUIController::playerLevel).Required()
      .Field("worldPicture", &MainMenuUIController::worldPicture)
      .Field("worldPictureCard", &MainMenuUIController::worldPictureCard)
      .Field("progressNotice", &MainMenuUIController::progressNotice)
      .Operation("HandlePlayerNamePanel", &MainMenuUIController::HandlePlayerNamePanel)
      .Operation("UpdatePlayerNameText", &MainMenuUIController::UpdatePlayerNameText)
      .Operation("OnClickRaceButton", &MainMenuUIController::OnClickRaceButton);
}
// clang-format on

ROLL_COMPONENT(MainMenuUIController, roll::Component)

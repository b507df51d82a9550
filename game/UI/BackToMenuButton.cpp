#include "game/UI/BackToMenuButton.h"

#include "game/Core/GameSceneManager.h"
#include "game/Race/RaceManager.h"

#include "engine/content/Reflection.h"

void BackToMenuButton::OnClickBackButton() {
  // The scene goes on behind the loading screen: a second tap must not load the menu twice.
  if (asked_) return;
  asked_ = GameSceneManager::Request(GameSceneManager::kMainMenuScene);
  // The race runs on behind the loading screen: an abandoned race is not finished, so a finish
  // in it raises no level and leaves no reward for the menu, as after a restart.
  if (asked_)
    if (RaceManager* race = RaceManager::instance()) race->SetCanPlayerFinishRace(false);
}

void BackToMenuButton::Reflect(roll::TypeBuilder<BackToMenuButton>& t) {
  t.Operation("OnClickBackButton", &BackToMenuButton::OnClickBackButton);
}

ROLL_COMPONENT(BackToMenuButton, roll::Component)

#include "game/UI/BackToMenuButton.h"

#include "game/Core/GameSceneManager.h"

#include "engine/content/Reflection.h"

void BackToMenuButton::OnClickBackButton() {
  // The scene goes on behind the loading screen: a second tap must not load the menu twice.
  if (asked_) return;
  asked_ = GameSceneManager::Request(GameSceneManager::kMainMenuScene);
}

void BackToMenuButton::Reflect(roll::TypeBuilder<BackToMenuButton>& t) {
  t.Operation("OnClickBackButton", &BackToMenuButton::OnClickBackButton);
}

ROLL_COMPONENT(BackToMenuButton, roll::Component)

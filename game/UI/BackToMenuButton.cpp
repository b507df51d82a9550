#include "game/UI/BackToMenuButton.h"

#include "game/Core/GameSceneManager.h"

#include "engine/content/Reflection.h"

void BackToMenuButton::OnClickBackButton() {
  // The scene goes on behind the loading screen: a second tap must not load the menu twice.
  if (asked_) return;
  if (GameSceneManager* loader = GameSceneManager::instance()) {
    asked_ = true;
    loader->LoadMainMenu();
  }
}

void BackToMenuButton::Reflect(roll::TypeBuilder<BackToMenuButton>& t) {
  t.Operation("OnClickBackButton", &BackToMenuButton::OnClickBackButton);
}

ROLL_COMPONENT(BackToMenuButton, roll::Component)

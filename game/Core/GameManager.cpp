/*
 * Sets the frame pacing at creation and offers pause and resume through the global time scale.
 */
#include "game/Core/GameManager.h"

#include "engine/content/Reflection.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"

using namespace roll;

void GameManager::Awake() {
  PersistentSingleton<GameManager>::Awake();
  // Runs for a duplicate too, which sets the same constants again.
  Settings();
}

void GameManager::Settings() {
  Application::SetVSyncCount(0);
  Application::SetTargetFrameRate(kTargetFrameRate);
}

void GameManager::StartGame() { Time::SetTimeScale(1); }

// At scale 0 a Delay with time left waits until the scale is raised again.
void GameManager::StopGame() { Time::SetTimeScale(0); }

void GameManager::Reflect(TypeBuilder<GameManager>& t) {
  t.Operation("StartGame", &GameManager::StartGame).Operation("StopGame", &GameManager::StopGame);
}

ROLL_COMPONENT(GameManager, roll::Component)

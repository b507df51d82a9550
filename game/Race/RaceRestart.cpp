/*
 * Requests the gameplay scene first, so a refused request leaves the player's finish counting.
 */
#include "game/Race/RaceRestart.h"

#include "game/Core/GameSceneManager.h"
#include "game/Race/RaceManager.h"

bool RaceRestart::RestartRace() {
  RaceManager* race = RaceManager::instance();
  if (!race || !GameSceneManager::Request(GameSceneManager::kGameplayScene)) return false;
  race->SetCanPlayerFinishRace(false);
  return true;
}

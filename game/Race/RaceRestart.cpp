#include "game/Race/RaceRestart.h"

#include "game/Core/GameSceneManager.h"
#include "game/Race/RaceManager.h"

bool RaceRestart::RestartRace() {
  RaceManager* race = RaceManager::instance();
  GameSceneManager* loader = GameSceneManager::instance();
  if (!race || !loader || loader->loadsUnderWay() > 0) return false;
  race->SetCanPlayerFinishRace(false);
  loader->LoadGameplayScene();
  return true;
}

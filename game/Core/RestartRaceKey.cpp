#include "game/Core/RestartRaceKey.h"

#include "game/Core/GameSceneManager.h"
#include "game/Race/RaceManager.h"

#include "engine/content/Reflection.h"
#include "engine/input/Input.h"

using namespace roll;

void RestartRaceKey::Update() {
  if (!Input::GetKeyDown(KeyCode::R)) return;
  RaceManager* race = RaceManager::instance();
  GameSceneManager* loader = GameSceneManager::instance();
  // A second press while the new race loads would start a second load.
  if (!race || !loader || loader->loadsUnderWay() > 0) return;
  race->SetCanPlayerFinishRace(false);
  loader->LoadGameplayScene();
}

ROLL_COMPONENT(RestartRaceKey, roll::Component)

#include "game/Core/GameState.h"

#include "game/Core/GameSceneManager.h"
#include "game/Core/KeyBindings.h"
#include "game/Core/SDKInit.h"
#include "game/Progress/PlayerName.h"
#include "game/Race/BestRun.h"
#include "game/Race/RaceActions.h"

#include "engine/EngineState.h"

void ResetGameState() {
  roll::ResetEngineState();
  ResetGameStatics();
}

void ResetGameStatics() {
  RaceActions::isFinishRace = false;
  RaceActions::finishPosition = 0;
  RaceActions::isPlayerUnfinished = false;
  BestRun::lastRace.reset();
  PlayerName::myPlayerName.clear();
  GameSceneManager::sceneAfterBoot_ = GameSceneManager::kMainMenuScene;
  SDKInit::instance = nullptr;
  KeyBindings::Forget();
}

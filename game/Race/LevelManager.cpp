#include "game/Race/LevelManager.h"

#include "game/Race/ReplayDeck.h"

using namespace roll;

void LevelManager::Start() {
  levelSo->Initialize();
  levelSo->LoadlLevel();
  // After the world is placed, so the flight finds the path the world brings.
  cameraStartAnimation->PlayCameraAnimation();
  // A world raced again in this run (a restart, a race after a loss) needs no tour. A replay
  // skips it where the recorded race did.
  const bool first = levelSo->TakeFirstRaceAtLevel();
  if (!first && !ReplayDeck::Playing()) cameraStartAnimation->SkipCameraAnimation();
}

// clang-format off
void LevelManager::Reflect(TypeBuilder<LevelManager>& t) {
  t.Field("levelSo", &LevelManager::levelSo).Required()
      .Field("cameraStartAnimation", &LevelManager::cameraStartAnimation).Required();
}
// clang-format on

ROLL_COMPONENT(LevelManager, roll::Component)

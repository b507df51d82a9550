#include "game/Race/LevelManager.h"

using namespace roll;

void LevelManager::Start() {
  levelSo->Initialize();
  levelSo->LoadlLevel();
  // After the world is placed, so the flight finds the path the world brings.
  cameraStartAnimation->PlayCameraAnimation();
}

void LevelManager::Reflect(TypeBuilder<LevelManager>& t) {
  t.Field("levelSo", &LevelManager::levelSo).Required()
      .Field("cameraStartAnimation", &LevelManager::cameraStartAnimation).Required();
}

ROLL_COMPONENT(LevelManager, roll::Component)

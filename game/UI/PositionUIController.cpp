#include "game/UI/PositionUIController.h"

#include "game/Race/RaceManager.h"

#include "engine/content/Reflection.h"

#include <string>

using namespace roll;

void PositionUIController::Start() { StartRoutine(FindRaceManagerRoutine()); }

Routine PositionUIController::FindRaceManagerRoutine() {
  while (!RaceManager::instance()) co_await NextFrame();
  RaceManager* manager = RaceManager::instance();
  raceManager_ = Ref<RaceManager>(manager);
  totalRacerText->SetNumberText(std::to_string(manager->TotalRacer()));
  playerPosition_ = manager->PlayerPosition();
  playerPositionText->SetNumberText(std::to_string(playerPosition_));
}

void PositionUIController::Update() { SetPlayerPositionText(); }

void PositionUIController::SetPlayerPositionText() {
  RaceManager* manager = raceManager_.get();
  if (!manager) return;
  const int place = manager->PlayerPosition();
  if (place == playerPosition_) return;
  playerPosition_ = place;
  playerPositionText->SetNumberText(std::to_string(place));
}

RaceManager* PositionUIController::raceManager() const { return raceManager_.get(); }

// clang-format off
void PositionUIController::Reflect(TypeBuilder<PositionUIController>& t) {
  t.Field("playerPositionText", &PositionUIController::playerPositionText).Required()
      .Field("totalRacerText", &PositionUIController::totalRacerText).Required();
}
// clang-format on

ROLL_COMPONENT(PositionUIController, roll::Component)

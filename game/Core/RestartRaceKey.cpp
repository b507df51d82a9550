/*
 * Polls R each frame and leaves it to RaceRestart whether a restart may happen.
 */
#include "game/Core/RestartRaceKey.h"

#include "game/Race/RaceRestart.h"

#include "engine/content/Reflection.h"
#include "engine/input/Input.h"

using namespace roll;

void RestartRaceKey::Update() {
  if (Input::GetKeyDown(KeyCode::R)) RaceRestart::RestartRace();
}

ROLL_COMPONENT(RestartRaceKey, roll::Component)

#include "game/Core/RestartRaceKey.h"

#include "game/Core/KeyBindings.h"
#include "game/Race/RaceRestart.h"

#include "engine/content/Reflection.h"
#include "engine/input/Input.h"

using namespace roll;

void RestartRaceKey::Update() {
  if (KeyBindings::Pressed(KeyAction::Restart)) RaceRestart::RestartRace();
}

ROLL_COMPONENT(RestartRaceKey, roll::Component)

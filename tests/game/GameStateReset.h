#pragma once

// Puts the engine's and the game's process-wide state back as a freshly started game has it, for
// fixtures that load scenes one test after another: scenes, objects, time, physics, tweens,
// input, UI focus, the app's state, the race's static flags and the player's name.
#include "game/Progress/PlayerName.h"
#include "game/Race/RaceActions.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"

inline void ResetGameState() {
  roll::SceneManager::Reset();
  roll::World::Get().Reset();
  roll::Time::Reset();
  roll::Physics::Reset();
  roll::Tweens::Reset();
  roll::Input::Reset();
  roll::EventSystem::Reset();
  roll::Application::Reset();
  RaceActions::isFinishRace = false;
  RaceActions::finishPosition = 0;
  PlayerName::myPlayerName.clear();
}

/*
 * Polls Escape each frame and reacts to the press itself, not to the key being held.
 */
#include "game/Core/DebugFunction.h"

#include "engine/content/Reflection.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"

using namespace roll;

void DebugFunction::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
}

ROLL_COMPONENT(DebugFunction, roll::Component)

#include "game/Core/DebugFunction.h"

#include "game/Core/KeyBindings.h"

#include "engine/content/Reflection.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"

using namespace roll;

void DebugFunction::Update() {
  // Escape while a key is being chosen only gives up the choice.
  if (Input::GetKeyDown(KeyCode::Escape) && !KeyBindings::Capturing()) Application::Quit();
}

ROLL_COMPONENT(DebugFunction, roll::Component)

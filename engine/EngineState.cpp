#include "engine/EngineState.h"

#include "engine/i18n/Localization.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Screen.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTheme.h"

namespace roll {

void ResetEngineState() {
  // Objects go first, while every system their destroy hooks may reach is still as they left it.
  SceneManager::Reset();
  World::Get().Reset();
  SceneManager::SetSource(nullptr);
  Physics::Reset();
  Tweens::Reset();
  Time::Reset();
  Input::Reset();
  EventSystem::Reset();
  AudioSystem::Reset();
  Application::Reset();
  AppLifecycle::Reset();
  Screen::Reset();
  RenderSettings::Reset();
  DebugDraw::SetEnabled(false);
  Localization::Reset();
  UiTheme::SetTextScale(1);
  Random::InitState(1);  // the seed a program starts with
}

}  // namespace roll

#include "game/UI/LastRacerTimerUI.h"

#include "game/Race/RaceManager.h"
#include "game/UI/GameText.h"

#include "engine/content/Reflection.h"

#include <cmath>
#include <string>

using namespace roll;

void LastRacerTimerUI::Update() {
  const RaceManager* race = RaceManager::instance();
  const float left = race ? race->LastRacerTimeLeft() : -1;
  const bool running = left >= 0;
  if (panel->activeSelf() != running) panel->SetActive(running);
  if (!running) {
    shown = -1;
    return;
  }
  // Whole seconds, rounded up: the label reads 1 until the very end.
  const int seconds = static_cast<int>(std::ceil(left));
  if (seconds == shown) return;
  shown = seconds;
  label->SetLocalized(LocalText(GameText::kFinishIn).Count(seconds));
}

void LastRacerTimerUI::Reflect(TypeBuilder<LastRacerTimerUI>& t) {
  t.Field("panel", &LastRacerTimerUI::panel).Required().Field("label", &LastRacerTimerUI::label).Required();
}

ROLL_COMPONENT(LastRacerTimerUI, roll::Component)

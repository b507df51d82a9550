#include "game/Race/StartRaceHelper.h"

#include "game/Core/Delay.h"
#include "game/Race/CameraAnimationActions.h"
#include "game/Race/RaceActions.h"

#include "engine/core/GameObject.h"

using namespace roll;

void StartRaceHelper::OnEnable() {
  RaceActions::OnStartCountDown.Subscribe(this, &StartRaceHelper::OnCameraAnimationEnd);
  CameraAnimationActions::OnCameraAnimationSkipped.Subscribe(this, &StartRaceHelper::OnCameraAnimationSkipped);
}

void StartRaceHelper::OnDisable() {
  RaceActions::OnStartCountDown.Unsubscribe(this, &StartRaceHelper::OnCameraAnimationEnd);
  CameraAnimationActions::OnCameraAnimationSkipped.Unsubscribe(this, &StartRaceHelper::OnCameraAnimationSkipped);
}

void StartRaceHelper::OnCameraAnimationSkipped() { skipped = true; }

void StartRaceHelper::OnCameraAnimationEnd() {
  const Ref<StartRaceHelper> self(this);
  Utility::Delay::InvokeDelay(
      this,
      [self] {
        if (StartRaceHelper* s = self.get()) s->StartCountDown();
      },
      skipped ? kSkippedCountDownDelay : kCountDownDelay);
}

void StartRaceHelper::StartCountDown() { animator->SetEnabled(true); }

void StartRaceHelper::StartRace() { RaceActions::OnStartRace.Raise(); }

void StartRaceHelper::FinishStartRaceAnimation() { gameObject()->SetActive(false); }

// clang-format off
void StartRaceHelper::Reflect(TypeBuilder<StartRaceHelper>& t) {
  t.Field("animator", &StartRaceHelper::animator).Required()
      .Operation("OnCameraAnimationEnd", &StartRaceHelper::OnCameraAnimationEnd)
      .Operation("StartRace", &StartRaceHelper::StartRace)
      .Operation("FinishStartRaceAnimation", &StartRaceHelper::FinishStartRaceAnimation);
}
// clang-format on

ROLL_COMPONENT(StartRaceHelper, roll::Component)

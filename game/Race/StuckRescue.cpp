#include "game/Race/StuckRescue.h"

#include "game/Race/RaceManager.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace roll;

void StuckRescue::Awake() {
  racer = GetComponentInParent<GameMechanic>();
  respawn = GetComponentInParent<Respawn>();
}

void StuckRescue::OnEnable() {
  Restart();
  Respawn::OnRespawned.Subscribe(this, &StuckRescue::RacerRespawned);
}

void StuckRescue::OnDisable() { Respawn::OnRespawned.Unsubscribe(this, &StuckRescue::RacerRespawned); }

void StuckRescue::Restart() {
  progress = ProgressWatch(progressStep);
  progress.Restart(Time::fixedTimeAsDouble());
}

// Any way back to the checkpoint (a fall, or this rescue) starts the count again from there.
void StuckRescue::RacerRespawned(Respawn* who) {
  if (who && who == respawn.get()) Restart();
}

void StuckRescue::FixedUpdate() {
  // Only a racer on the course is watched: held before the start, or finished, it waits.
  const RaceManager* manager = RaceManager::instance();
  if (!racer || !respawn || !racer->isActiveAndEnabled() || !manager || !manager->finalLine ||
      !respawn->CurrentCheckpoint()) {
    Restart();
    return;
  }
  Vector3 to = manager->finalLine->position() - racer->transform()->position();
  to.y = 0;
  const double now = Time::fixedTimeAsDouble();
  progress.Observe(to.magnitude(), now, racer->transform()->position());
  if (progress.Stalled(now) > rescueAfter) {
    ++rescues;
    respawn->PutBack();
    if (spread > 0) {
      Transform* t = racer->transform();
      t->SetPosition(t->position() + t->right() * Random::Range(-spread, spread));
    }
  }
}

void StuckRescue::Reflect(TypeBuilder<StuckRescue>& t) {
  t.Field("rescueAfter", &StuckRescue::rescueAfter)
      .Positive()
      .Field("progressStep", &StuckRescue::progressStep)
      .Positive()
      .Field("spread", &StuckRescue::spread)
      .Range(0, 5);
}

ROLL_COMPONENT(StuckRescue, roll::Component)

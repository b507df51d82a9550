#include "game/Race/FinishLine.h"

#include "game/Race/RaceActions.h"
#include "game/Racers/GameMechanic.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

using namespace roll;

void FinishLine::OnTriggerEnter(Collider* other) {
  if (!other || !finishLayerMask.Contains(other->gameObject()->layer())) return;
  // A collider on a finish layer that belongs to no racer is not reported: there is no one
  // to record.
  if (auto* racer = other->gameObject()->GetComponentInParent<GameMechanic>())
    RaceActions::OnRacerFinishRace.Raise(racer);
}

void FinishLine::Reflect(TypeBuilder<FinishLine>& t) { t.Field("finishLayerMask", &FinishLine::finishLayerMask); }

ROLL_COMPONENT(FinishLine, roll::Component)

/*
 * Passes the other party's collider from each trigger entry and exit straight to the matching
 * scene event, with no filtering and no state kept in between.
 */
#include "game/Obstacles/TriggerDetector.h"

using namespace roll;

void TriggerDetector::OnTriggerEnter(Collider* other) { triggerEnterEvent.Invoke(other); }

void TriggerDetector::OnTriggerExit(Collider* other) { triggerExitEvent.Invoke(other); }

void TriggerDetector::Reflect(TypeBuilder<TriggerDetector>& t) {
  t.Field("triggerEnterEvent", &TriggerDetector::triggerEnterEvent)
      .Field("triggerExitEvent", &TriggerDetector::triggerExitEvent);
}

ROLL_COMPONENT(TriggerDetector, roll::Component)

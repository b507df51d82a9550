/*
 * Forwards each contact begin and end callback to the matching scene event, handing on the same
 * report reference without storing it, so listeners must copy what they want to keep.
 */
#include "game/Obstacles/CollisionDetector.h"

using namespace roll;

void CollisionDetector::OnCollisionEnter(const Collision& collision) { collisionEnterEvent.Invoke(collision); }

void CollisionDetector::OnCollisionExit(const Collision& collision) { collisionExitEvent.Invoke(collision); }

void CollisionDetector::Reflect(TypeBuilder<CollisionDetector>& t) {
  t.Field("collisionEnterEvent", &CollisionDetector::collisionEnterEvent)
      .Field("collisionExitEvent", &CollisionDetector::collisionExitEvent);
}

ROLL_COMPONENT(CollisionDetector, roll::Component)

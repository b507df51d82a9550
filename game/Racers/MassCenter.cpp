/*
 * Copies the marker's local position into the rigidbody once, at creation, after a transform sync
 * so that physics works from current positions.
 */
#include "game/Racers/MassCenter.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

using namespace roll;

void MassCenter::Awake() {
  Physics::SyncTransforms();
  myRig->SetCenterOfMass(centerOfMass->localPosition());
}

void MassCenter::Reflect(TypeBuilder<MassCenter>& t) {
  t.Field("myRig", &MassCenter::myRig).Required().Field("centerOfMass", &MassCenter::centerOfMass).Required();
}

ROLL_COMPONENT(MassCenter, roll::Component)

#include "game/Racers/MassCenter.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

using namespace roll;

void MassCenter::Awake() {
  if (!myRig || !centerOfMass) return;
  Physics::SyncTransforms();
  myRig->SetCenterOfMass(centerOfMass->localPosition());
}

void MassCenter::Reflect(TypeBuilder<MassCenter>& t) {
  t.Field("myRig", &MassCenter::myRig).Field("centerOfMass", &MassCenter::centerOfMass);
}

ROLL_COMPONENT(MassCenter, roll::Component)

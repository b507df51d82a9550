#include "game/Race/AutopilotRig.h"

using namespace roll;

void AutopilotRig::Awake() {
  brain = std::make_unique<AutopilotBrain>();
  brain->Configure(*this);
  driven = GetComponentInParent<PlayerMechanic>();
}

void AutopilotRig::Reflect(TypeBuilder<AutopilotRig>& t) {
  t.Field("obstacleSensors", &AutopilotRig::obstacleSensors)
      .Required()
      .Field("obstacleMask", &AutopilotRig::obstacleMask)
      .Field("obstacleSensorDistance", &AutopilotRig::obstacleSensorDistance)
      .Min(0)
      .Field("leftGroundSensors", &AutopilotRig::leftGroundSensors)
      .Required()
      .Field("frontGroundSensors", &AutopilotRig::frontGroundSensors)
      .Required()
      .Field("rightGroundSensors", &AutopilotRig::rightGroundSensors)
      .Required()
      .Field("groundMask", &AutopilotRig::groundMask)
      .Field("groundSensorDistance", &AutopilotRig::groundSensorDistance)
      .Min(0)
      .Field("minInputTime", &AutopilotRig::minInputTime)
      .Min(0)
      .Field("maxInputTime", &AutopilotRig::maxInputTime)
      .Min(0)
      .Check([](const AutopilotRig& r, std::string& reason) {
        if (r.minInputTime <= r.maxInputTime) return true;
        reason = "minInputTime is above maxInputTime";
        return false;
      });
}

ROLL_COMPONENT(AutopilotRig, roll::Component)

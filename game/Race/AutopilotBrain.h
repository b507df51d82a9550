#pragma once

#include "game/Racers/BotMechanic.h"

#include "engine/math/Vector2.h"

/// The bot driver's sensing and rule table, run on an autopilot rig's sensors: it belongs to no
/// object and never runs a hook of its own. `Configure` copies the rig's senses and draws the
/// random rhythm and side preference as a bot does at its creation.
class AutopilotBrain : public BotMechanic {
public:
  /// `rig` has the bot's sensor fields under the bot's names.
  template <class Rig>
  void Configure(const Rig& rig) {
    obstacleSensors = rig.obstacleSensors;
    obstacleMask = rig.obstacleMask;
    obstacleSensorDistance = rig.obstacleSensorDistance;
    leftGroundSensors = rig.leftGroundSensors;
    frontGroundSensors = rig.frontGroundSensors;
    rightGroundSensors = rig.rightGroundSensors;
    groundMask = rig.groundMask;
    groundSensorDistance = rig.groundSensorDistance;
    minInputTime = rig.minInputTime;
    maxInputTime = rig.maxInputTime;
    swipeSensevity = 1;
    BotMechanic::Awake();
  }
  void Sense() {
    ObstacleSensorController();
    GroundSensorController();
  }
  /// The decision on world axes: x across the track, y along it.
  roll::Vector2 Decide() {
    DecideInputs();
    return {horizontalInput, verticalInput};
  }
  /// Passes the next obstacles on the other side.
  void SwitchSide() {
    sidePriority = sidePriority == SidePriorityType::left ? SidePriorityType::right : SidePriorityType::left;
  }
  /// Seconds between two decisions.
  float Interval() const { return inputTimer; }
};

#pragma once

#include "game/Race/AutopilotBrain.h"
#include "game/Racers/PlayerMechanic.h"

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

/// What every driver of the player's racer shares: the bot driver's senses and rhythm (with the
/// bot template's meaning), read on sensor transforms below the rig, and the bot's brain that
/// decides on them. The rig sits on an object under the player's gyroscope; at its creation it
/// finds the racer it drives above it and configures the brain.
class AutopilotRig : public roll::Component {
public:
  std::vector<roll::Ref<roll::Transform>> obstacleSensors;
  roll::LayerMask obstacleMask;
  float obstacleSensorDistance = 0;
  std::vector<roll::Ref<roll::Transform>> leftGroundSensors;
  std::vector<roll::Ref<roll::Transform>> frontGroundSensors;
  std::vector<roll::Ref<roll::Transform>> rightGroundSensors;
  roll::LayerMask groundMask;
  float groundSensorDistance = 0;
  float minInputTime = 0.1f;
  float maxInputTime = 0.5f;

  void Awake() override;

  static void Reflect(roll::TypeBuilder<AutopilotRig>& t);

protected:
  std::unique_ptr<AutopilotBrain> brain;
  roll::Ref<PlayerMechanic> driven;
};

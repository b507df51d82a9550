#pragma once

#include "game/Obstacles/Rotator.h"

#include "engine/physics/Collider.h"

/// A bridge that turns open by `rotateVector`, holds, turns back and holds again, endlessly.
/// Racers inside its trigger volume ride on the turning part: the scene wires the volume's
/// enter and exit events to `OnEnterBridge` and `OnExitBridge`.
class Bridge : public Rotator {
public:
  /// Seconds held after the turn open.
  float openWaitTime = 1;
  /// Seconds held after the turn back.
  float closeWaitTime = 1;

  /// Parents the body above `other` to the turning part, keeping its world pose. A collider
  /// with no body on or above it is ignored.
  void OnEnterBridge(roll::Collider* other);
  /// Moves that body back to the scene root, keeping its world pose.
  void OnExitBridge(roll::Collider* other);

  static void Reflect(roll::TypeBuilder<Bridge>& t);

protected:
  roll::Routine RotateLogic() override;
};

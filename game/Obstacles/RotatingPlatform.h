#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <vector>

/// Moving ground that takes racers along with its turning part while they are in its trigger
/// volume: the scene wires the volume's enter and exit events to `EnterMovingGroundCollider`
/// and `ExitMovingGroundCollider`. The part is turned by something else (a `Rotator`, say).
class RotatingPlatform : public roll::Component {
public:
  /// The turning part racers are parented to.
  roll::Ref<roll::Transform> rotatingPlatform;

  /// Parents the body above `other` to the turning part, keeping its world pose.
  void EnterMovingGroundCollider(roll::Collider* other);
  /// Moves that body back to the scene root, keeping the world pose the platform gave it.
  /// A body that never entered is left where it is.
  void ExitMovingGroundCollider(roll::Collider* other);

  /// The racer bodies on the platform, in order of arrival.
  const std::vector<roll::Ref<roll::Transform>>& EggsList() const { return eggsList; }

  static void Reflect(roll::TypeBuilder<RotatingPlatform>& t);

private:
  std::vector<roll::Ref<roll::Transform>> eggsList;
};

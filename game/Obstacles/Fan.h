#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <unordered_map>

/// Blows racers along its forward axis while they are in its air stream (a trigger volume
/// whose enter and exit events the scene wires to `StartAirflow` and `StopAirflow`). One push
/// per rendered frame, so the push per second grows with the frame rate.
class Fan : public roll::Component {
public:
  /// Continuous force added along the fan's forward axis each physics step.
  float fanSpeed = 10;

  /// Starts pushing the body above `other`, keyed by the collider's own transform: two
  /// colliders of one racer are two entries. The first push happens within the call.
  void StartAirflow(roll::Collider* other);
  void StopAirflow(roll::Collider* other);

  std::size_t AirflowCount() const { return RoutineDictionary.size(); }

  static void Reflect(roll::TypeBuilder<Fan>& t);

private:
  roll::Routine ApplyAirFlow(roll::Ref<roll::Rigidbody> body);

  std::unordered_map<roll::Ref<roll::Transform>, roll::RoutineHandle> RoutineDictionary;
};

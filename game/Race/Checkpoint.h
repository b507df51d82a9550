#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

/// A trigger volume across the track with the spawn point where racers that passed it
/// reappear.
class Checkpoint : public roll::Component {
public:
  roll::Ref<roll::Transform> spawnLocation;

  /// Place along the track, 0 first; assigned by the race manager.
  int CheckpointID() const { return id; }
  void SetCheckpointID(int value) { id = value; }

  /// Puts the racer on the spawn point at once, at rest: the body's linear and angular
  /// velocities become zero. Nothing else of the racer changes.
  void Respawn(roll::GameObject* racer, roll::Rigidbody* body) const;

  static void Reflect(roll::TypeBuilder<Checkpoint>& t);

private:
  int id = 0;
};

#pragma once

#include "game/Race/Checkpoint.h"

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/physics/Rigidbody.h"

/// Remembers the furthest checkpoint the racer has passed and, when the racer touches a
/// solid object on a kill layer, puts it back on that checkpoint's spawn point at rest.
class Respawn : public roll::Component {
public:
  /// Layers of checkpoint trigger volumes.
  roll::LayerMask checkPointMasks;
  /// Layers whose touch sends the racer back.
  roll::LayerMask killerMasks;

  Checkpoint* CurrentCheckpoint() const { return currentCheckpoint.get(); }
  /// Sets the checkpoint directly, bypassing `SetCheckpoint` (the race manager at spawn).
  void SetCurrentCheckpoint(Checkpoint* checkpoint) { currentCheckpoint = checkpoint; }

  /// Offers a checkpoint; true when it became the current one. The respawn point only moves
  /// forward: a strictly higher id replaces the current checkpoint, anything else is ignored.
  virtual bool SetCheckpoint(Checkpoint* checkpoint);

  /// A racer was put back on its checkpoint (after the pose and velocities were reset).
  static roll::Event<Respawn*> OnRespawned;

  /// Puts the racer back on its checkpoint at rest, as a touch of a kill layer does; a racer
  /// without a checkpoint yet stays where it is.
  void PutBack();

  /// How many times this racer was put back on a checkpoint.
  int RespawnCount() const { return respawnCount; }

  void Awake() override;
  void OnTriggerEnter(roll::Collider* other) override;
  void OnCollisionEnter(const roll::Collision& collision) override;
  /// Only a touch of a kill layer matters: the racer's many contacts with the track and the
  /// other racers need not be reported at all.
  roll::LayerMask collisionHookLayers() const override { return killerMasks; }

  static void Reflect(roll::TypeBuilder<Respawn>& t);

protected:
  roll::Ref<Checkpoint> currentCheckpoint;
  roll::Ref<roll::Rigidbody> rb;
  int respawnCount = 0;
};

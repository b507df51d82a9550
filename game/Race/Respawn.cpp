#include "game/Race/Respawn.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

using namespace roll;

roll::Event<Respawn*> Respawn::OnRespawned;

void Respawn::Awake() { rb = GetComponent<Rigidbody>(); }

void Respawn::OnTriggerEnter(Collider* other) {
  if (!other || !checkPointMasks.Contains(other->gameObject()->layer())) return;
  // A volume on a checkpoint layer that carries no checkpoint has nothing to offer.
  if (auto* checkpoint = other->GetComponent<Checkpoint>()) SetCheckpoint(checkpoint);
}

bool Respawn::SetCheckpoint(Checkpoint* checkpoint) {
  if (!checkpoint) return false;
  if (currentCheckpoint && currentCheckpoint->CheckpointID() >= checkpoint->CheckpointID()) return false;
  currentCheckpoint = checkpoint;
  return true;
}

void Respawn::OnCollisionEnter(const Collision& collision) {
  if (!collision.gameObject || !killerMasks.Contains(collision.gameObject->layer())) return;
  PutBack();
}

void Respawn::PutBack() {
  // A racer that has no checkpoint yet stays where it is.
  if (!currentCheckpoint) return;
  currentCheckpoint->Respawn(gameObject(), rb.get());
  ++respawnCount;
  OnRespawned.Raise(this);
}

void Respawn::Reflect(TypeBuilder<Respawn>& t) {
  t.Field("checkPointMasks", &Respawn::checkPointMasks)
      .Field("killerMasks", &Respawn::killerMasks)
      .Check([](const Respawn& r, std::string& reason) {
        // The racer is put back at rest, so it must be a body.
        if (r.gameObject()->GetComponent<Rigidbody>()) return true;
        reason = "a Respawn needs a Rigidbody on its object";
        return false;
      });
}

ROLL_COMPONENT(Respawn, roll::Component)

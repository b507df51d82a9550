#include "game/Race/Checkpoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace roll;

void Checkpoint::Respawn(GameObject* racer, Rigidbody* body) const {
  if (!racer) return;
  // Without a spawn point of its own the checkpoint's own pose is the place to return to.
  const Transform* spawn = spawnLocation ? spawnLocation.get() : transform();
  racer->transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
  if (!body) return;
  body->SetVelocity(Vector3::zero());
  body->SetAngularVelocity(Vector3::zero());
}

void Checkpoint::Reflect(TypeBuilder<Checkpoint>& t) { t.Field("spawnLocation", &Checkpoint::spawnLocation); }

ROLL_COMPONENT(Checkpoint, roll::Component)

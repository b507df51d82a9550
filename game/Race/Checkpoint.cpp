#include "game/Race/Checkpoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace roll;

void Checkpoint::Respawn(GameObject* racer, Rigidbody* body) const {
  const Transform* spawn = spawnLocation.get();
  racer->transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
  body->SetVelocity(Vector3::zero());
  body->SetAngularVelocity(Vector3::zero());
}

void Checkpoint::Reflect(TypeBuilder<Checkpoint>& t) {
  t.Field("spawnLocation", &Checkpoint::spawnLocation).Required();
}

ROLL_COMPONENT(Checkpoint, roll::Component)

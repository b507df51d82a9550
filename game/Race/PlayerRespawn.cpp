/*
 * Plays the checkpoint clip only when the base class accepts the checkpoint; without a clip or
 * source the checkpoint still counts.
 */
#include "game/Race/PlayerRespawn.h"

using namespace roll;

bool PlayerRespawn::SetCheckpoint(Checkpoint* checkpoint) {
  if (!Respawn::SetCheckpoint(checkpoint)) return false;
  if (checkpointClip && audioSource) audioSource->PlayOneShot(checkpointClip.get());
  return true;
}

void PlayerRespawn::Reflect(TypeBuilder<PlayerRespawn>& t) {
  t.Field("audioSource", &PlayerRespawn::audioSource).Field("checkpointClip", &PlayerRespawn::checkpointClip);
}

ROLL_COMPONENT(PlayerRespawn, Respawn)

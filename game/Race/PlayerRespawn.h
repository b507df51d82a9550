#pragma once

#include "game/Race/Respawn.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

/// The player's respawn: also plays a sound when a new checkpoint is reached.
class PlayerRespawn : public Respawn {
public:
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> checkpointClip;

  bool SetCheckpoint(Checkpoint* checkpoint) override;

  static void Reflect(roll::TypeBuilder<PlayerRespawn>& t);
};

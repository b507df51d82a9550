/*
 * Describes one named music clip to the reflection system, with both the name and the clip as
 * required fields.
 */
#include "game/Audio/AmbianceMusic.h"

#include "engine/content/Reflection.h"

namespace AmbianceMusicSystem {

void AmbianceMusic::Reflect(roll::TypeBuilder<AmbianceMusic>& t) {
  t.Field("name", &AmbianceMusic::name).Required().Field("audioClip", &AmbianceMusic::audioClip).Required();
}

}  // namespace AmbianceMusicSystem

ROLL_STRUCT(AmbianceMusicSystem::AmbianceMusic)

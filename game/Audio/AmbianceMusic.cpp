#include "game/Audio/AmbianceMusic.h"

#include "engine/content/Reflection.h"

namespace AmbianceMusicSystem {

void AmbianceMusic::Reflect(roll::TypeBuilder<AmbianceMusic>& t) {
  t.Field("name", &AmbianceMusic::name).Field("audioClip", &AmbianceMusic::audioClip);
}

}  // namespace AmbianceMusicSystem

ROLL_STRUCT(AmbianceMusicSystem::AmbianceMusic)

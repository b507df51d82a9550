/*
 * Asks the music player for a faded change of clip when its object is created, and does nothing if
 * the player, its source or the named clip is absent.
 */
#include "game/Audio/AmbianceMusicChanger.h"

#include "game/Audio/AmbianceMusicController.h"

#include "engine/content/Reflection.h"

namespace AmbianceMusicSystem {

void AmbianceMusicChanger::Awake() {
  AmbianceMusicController* music = AmbianceMusicController::instance();
  if (!music || !music->Source()) return;
  roll::AudioClip* wanted = music->ClipNamed(clipName);
  // Compares the clips, not their names, so two names for one clip cause no restart.
  if (!wanted || music->Source()->clip() == wanted) return;
  music->ChangeClipSmootly(clipName, changeTime);
}

void AmbianceMusicChanger::Reflect(roll::TypeBuilder<AmbianceMusicChanger>& t) {
  t.Field("clipName", &AmbianceMusicChanger::clipName).Field("changeTime", &AmbianceMusicChanger::changeTime);
}

}  // namespace AmbianceMusicSystem

ROLL_COMPONENT(AmbianceMusicSystem::AmbianceMusicChanger, roll::Component)

#include "game/Audio/AmbianceMusicChanger.h"

#include "game/Audio/AmbianceMusicController.h"

#include "engine/content/Reflection.h"

namespace AmbianceMusicSystem {

void AmbianceMusicChanger::Awake() {
  AmbianceMusicController* music = AmbianceMusicController::instance();
  if (!music || !music->Source()) return;
  roll::AudioClip* wanted = music->ClipNamed(clipName);
  // Compared with where the music is heading, not with the clip still heard: during a fade away
  // from the wanted clip, that clip is still the current one.
  if (!wanted || music->ClipAfterChanges() == wanted) return;
  music->ChangeClipSmootly(clipName, changeTime);
}

void AmbianceMusicChanger::Reflect(roll::TypeBuilder<AmbianceMusicChanger>& t) {
  t.Field("clipName", &AmbianceMusicChanger::clipName).Field("changeTime", &AmbianceMusicChanger::changeTime);
}

}  // namespace AmbianceMusicSystem

ROLL_COMPONENT(AmbianceMusicSystem::AmbianceMusicChanger, roll::Component)

/*
 * Plays the countdown's beep and go sounds as one-shots, so one can overlap the end of another.
 * Both methods are registered as operations, which lets them be called by name through reflection.
 */
#include "game/Audio/CountdownSounds.h"

#include "engine/content/Reflection.h"

void CountdownSounds::PlayBeep() {
  if (audioSource && beepClip) audioSource->PlayOneShot(beepClip.get());
}

void CountdownSounds::PlayGo() {
  if (audioSource && goClip) audioSource->PlayOneShot(goClip.get());
}

void CountdownSounds::Reflect(roll::TypeBuilder<CountdownSounds>& t) {
  t.Field("audioSource", &CountdownSounds::audioSource)
      .Field("beepClip", &CountdownSounds::beepClip)
      .Field("goClip", &CountdownSounds::goClip)
      .Operation("PlayBeep", &CountdownSounds::PlayBeep)
      .Operation("PlayGo", &CountdownSounds::PlayGo);
}

ROLL_COMPONENT(CountdownSounds, roll::Component)

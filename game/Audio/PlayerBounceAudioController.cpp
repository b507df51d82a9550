/*
 * Plays the bounce sound of its own object's audio source whenever the bouncers' shared event
 * fires, listening only while enabled.
 */
#include "game/Audio/PlayerBounceAudioController.h"

#include "game/Obstacles/Bouncer.h"

#include "engine/content/Reflection.h"

using namespace roll;

void PlayerBounceAudioController::Awake() { audioSource = GetComponent<AudioSource>(); }

void PlayerBounceAudioController::OnEnable() {
  Bouncer::OnPlayerBounceAudio.Subscribe(this, &PlayerBounceAudioController::PlayBounceAudio);
}

// Must mirror OnEnable: the event is a static of Bouncer, so a subscription left behind could
// outlive this component.
void PlayerBounceAudioController::OnDisable() {
  Bouncer::OnPlayerBounceAudio.Unsubscribe(this, &PlayerBounceAudioController::PlayBounceAudio);
}

void PlayerBounceAudioController::PlayBounceAudio() {
  if (audioSource) audioSource->Play();
}

ROLL_COMPONENT(PlayerBounceAudioController, roll::Component)

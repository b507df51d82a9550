#include "game/Audio/AmbianceMusicController.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <unordered_set>

using namespace roll;

namespace AmbianceMusicSystem {

void AmbianceMusicController::Awake() {
  Utility::PersistentSingleton<AmbianceMusicController>::Awake();
  // An object that is not the instance leaves here, before it can start music of its own.
  if (instance() != this) return;
  ambianceMusicsDictionary.clear();
  // The loader has refused a list with a name twice.
  for (const AmbianceMusic& m : ambianceMusics) ambianceMusicsDictionary.emplace(m.name, m.audioClip);
  InitializeAudioSource();
  // Comes last because ChangeClip needs both the map and the source.
  ChangeClip(firstClipName);
}

void AmbianceMusicController::InitializeAudioSource() {
  audioSource = GetComponent<AudioSource>();
  if (!audioSource) {
    log::Error("audio", "the music player '{}' has no audio source", gameObject()->name());
    return;
  }
  audioSource->SetLoop(true);
  audioSource->SetPlayOnAwake(true);
  // The volume set on the source in content becomes the level that fade-ins return to.
  defaultVolume = audioSource->volume();
}

AudioClip* AmbianceMusicController::ClipNamed(const std::string& clipName) const {
  auto it = ambianceMusicsDictionary.find(clipName);
  return it == ambianceMusicsDictionary.end() ? nullptr : it->second.get();
}

AudioClip* AmbianceMusicController::ClipAfterChanges() const {
  if (pendingClip) return pendingClip.get();
  return audioSource ? audioSource->clip() : nullptr;
}

void AmbianceMusicController::ChangeClip(std::string clipName) {
  if (!audioSource || !ambianceMusicsDictionary.contains(clipName)) return;
  // A smooth change still fading out would otherwise swap over this one and leave it silent.
  if (StopSmoothChange()) {
    StopRamps();
    audioSource->SetVolume(defaultVolume);
  }
  audioSource->SetClip(ClipNamed(clipName));
  audioSource->Play();
}

bool AmbianceMusicController::StopSmoothChange() {
  if (!pendingClip) return false;
  StopRoutine(smoothChangeRoutine);
  pendingClip = nullptr;
  return true;
}

void AmbianceMusicController::ChangeClipSmootly(std::string clipName, float changeTime) {
  if (!audioSource || !ambianceMusicsDictionary.contains(clipName)) return;
  // Without this the older change, still waiting for its fade-out, would swap after the newer
  // one and win: a menu shown during the race's fade-out would end on the race music.
  if (StopSmoothChange() && audioSource->clip() == ClipNamed(clipName)) {
    IncreaseVolumeSlowly(changeTime);
    return;
  }
  smoothChangeRoutine = StartRoutine(ChangeClipSmootlyRoutine(std::move(clipName), changeTime));
}

Routine AmbianceMusicController::ChangeClipSmootlyRoutine(std::string clipName, float changeTime) {
  if (!audioSource || !ambianceMusicsDictionary.contains(clipName)) co_return;
  pendingClip = ClipNamed(clipName);
  StopRamps();
  DecreaseVolumeSlowly(changeTime);
  // The fade-out has set the flag in its first step; this waits for it, or for any later
  // ramp begun meanwhile, to end.
  co_await Until([this] { return !routineWorking; });
  pendingClip = nullptr;
  audioSource->SetClip(ClipNamed(clipName));
  audioSource->Play();
  IncreaseVolumeSlowly(changeTime);
  co_await NextFrame();
}

// A stopped ramp never reaches its last line, so routineWorking stays true here. Callers must
// start a new ramp straight away, which takes the flag over and clears it at its end; otherwise a
// waiting clip change would hang.
void AmbianceMusicController::StopRamps() {
  if (!routineWorking) return;
  if (decreaseVolumeSlowlyRoutine) StopRoutine(decreaseVolumeSlowlyRoutine);
  if (increaseVolumeSlowlyRoutine) StopRoutine(increaseVolumeSlowlyRoutine);
}

void AmbianceMusicController::DecreaseVolumeSlowly(float desiredTime) {
  StopRamps();
  decreaseVolumeSlowlyRoutine = StartRoutine(ChangeVolumeSlowlyRoutine(desiredTime, 0));
}

void AmbianceMusicController::IncreaseVolumeSlowly(float desiredTime) {
  StopRamps();
  increaseVolumeSlowlyRoutine = StartRoutine(ChangeVolumeSlowlyRoutine(desiredTime, defaultVolume));
}

Routine AmbianceMusicController::ChangeVolumeSlowlyRoutine(float desiredTime, float desiredVolume) {
  float percentageComplete = 0;
  // Starting from the current volume lets a ramp that replaces another go on without a jump.
  const float startVolume = audioSource ? audioSource->volume() : 0.0f;
  float elapsedTime = 0;
  routineWorking = true;
  while (percentageComplete < 1) {
    elapsedTime += Time::unscaledDeltaTime();
    // A zero (or negative) duration reaches the target at once; dividing would give NaN on a
    // frame of zero length.
    percentageComplete = desiredTime > 0 ? elapsedTime / desiredTime : 1.0f;
    // From 0.8 to 0, halfway gives 0.8 + 0.5 * (0 - 0.8) = 0.4. The clamp makes a last frame that
    // overshoots land exactly on the target.
    if (audioSource)
      audioSource->SetVolume(startVolume + Mathf::Clamp01(percentageComplete) * (desiredVolume - startVolume));
    // Even a ramp of zero length waits one frame here before it clears the flag.
    co_await NextFrame();
  }
  routineWorking = false;
}

void AmbianceMusicController::SetVolume(float volume) {
  if (audioSource) audioSource->SetVolume(volume);
  defaultVolume = volume;
}

void AmbianceMusicController::MuteSwitch(bool mute) {
  if (audioSource) audioSource->SetMute(mute);
}

void AmbianceMusicController::SetAudioSource(bool isOpen) {
  if (audioSource && audioSource->enabled() != isOpen) audioSource->SetEnabled(isOpen);
}

void AmbianceMusicController::Reflect(TypeBuilder<AmbianceMusicController>& t) {
  t.Field("firstClipName", &AmbianceMusicController::firstClipName)
      .Field("ambianceMusics", &AmbianceMusicController::ambianceMusics)
      .Check([](const AmbianceMusicController& c, std::string& reason) {
        std::unordered_set<std::string> names;
        for (const AmbianceMusic& m : c.ambianceMusics) {
          // insert reports false for a name already in the set, so a, b, a fails at the third
          // entry.
          if (!names.insert(m.name).second) {
            reason = "ambianceMusics names the clip '" + m.name + "' twice";
            return false;
          }
        }
        return true;
      })
      .Operation("ChangeClip", &AmbianceMusicController::ChangeClip)
      .Operation("DecreaseVolumeSlowly", &AmbianceMusicController::DecreaseVolumeSlowly)
      .Operation("IncreaseVolumeSlowly", &AmbianceMusicController::IncreaseVolumeSlowly)
      .Operation("SetVolume", &AmbianceMusicController::SetVolume)
      .Operation("MuteSwitch", &AmbianceMusicController::MuteSwitch)
      .Operation("SetAudioSource", &AmbianceMusicController::SetAudioSource);
}

}  // namespace AmbianceMusicSystem

ROLL_COMPONENT(AmbianceMusicSystem::AmbianceMusicController, roll::Component)

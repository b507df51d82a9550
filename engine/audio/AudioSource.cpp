/*
 * Turns a component's playback settings into backend calls. The backend knows the source only by a
 * numeric handle, which Id obtains the first time something is played; until then the setters just
 * store their values. Play and PlayOneShot need an enabled source, whereas Stop, Pause and UnPause
 * need only a handle.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace roll {

AudioSource::~AudioSource() {
  // A source that never played has no handle, so there is nothing to release.
  if (id_) AudioSystem::backend().Release(id_);
}

AudioSourceId AudioSource::Id() {
  if (!id_) {
    id_ = AudioSystem::NewSourceId();
    AudioBackend& b = AudioSystem::backend();
    // Content writes the fields directly, so the volume is brought into range here too.
    volume_ = Mathf::Clamp01(volume_);
    b.SetVolume(id_, volume_);
    // Loop is not handed over here because Play passes it along with the clip.
    b.SetMute(id_, mute_);
  }
  return id_;
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  log::Warn("audio", "{} on the disabled audio source of '{}' is ignored", what,
            gameObject() ? gameObject()->name() : std::string("?"));
  return false;
}

void AudioSource::SetClip(AudioClip* clip) {
  // Setting the same clip again leaves it playing.
  if (clip_.get() == clip) return;
  // The backend's Stop works on the whole source, so one-shots end along with the old clip.
  if (id_ && isPlaying()) AudioSystem::backend().Stop(id_);
  clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
  volume_ = Mathf::Clamp01(volume);
  if (id_) AudioSystem::backend().SetVolume(id_, volume_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (id_) AudioSystem::backend().SetLoop(id_, loop_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (id_) AudioSystem::backend().SetMute(id_, mute_);
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  AudioClip* c = clip_.get();
  // A source may be enabled with no clip; returning before Id means it takes no handle.
  if (!c) return;
  AudioSystem::backend().Play(Id(), *c, loop_);
}

void AudioSource::Stop() {
  if (id_) AudioSystem::backend().Stop(id_);
}

void AudioSource::Pause() {
  if (id_) AudioSystem::backend().Pause(id_);
}

void AudioSource::UnPause() {
  if (id_) AudioSystem::backend().UnPause(id_);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!clip || !CanPlay("PlayOneShot")) return;
  // The volume scale goes on unclamped; the source's own volume already reached the backend
  // through Id or SetVolume.
  AudioSystem::backend().PlayOneShot(Id(), *clip, volumeScale);
}

bool AudioSource::isPlaying() const { return id_ && AudioSystem::backend().IsPlaying(id_); }

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume_)
      .Field("loop", &AudioSource::loop_)
      .Field("mute", &AudioSource::mute_)
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop)
      .Operation("Pause", &AudioSource::Pause)
      .Operation("UnPause", &AudioSource::UnPause);
}

}  // namespace roll

ROLL_COMPONENT(roll::AudioSource, roll::Component)

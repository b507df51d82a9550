/*
 * Simulates playback by adding up frame times, one entry per source holding its clip, its
 * one-shots and its flags. Calls that change a source create its entry on demand, while queries go
 * through Find and report defaults for an unknown one. Update alone moves time forward and ends
 * sounds, so nothing finishes between frames.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace roll {
namespace {
// Frame times are floats summed up; a clip ends on the frame that reaches its length even
// when the sum falls a rounding error short.
constexpr double kEndSlack = 1e-6;
}  // namespace

// Looks up without inserting, which operator[] would do, so the const queries never add sources.
const NullAudioBackend::Source* NullAudioBackend::Find(AudioSourceId source) const {
  auto it = sources_.find(source);
  return it == sources_.end() ? nullptr : &it->second;
}

void NullAudioBackend::Play(AudioSourceId source, const AudioClip& clip, bool loop) {
  Source& s = sources_[source];
  // Only the clip's voice is replaced: the playhead returns to 0 and running one-shots carry on.
  s.clip = {clip.length(), 0};
  s.loop = loop;
  s.playing = true;
  s.paused = false;
}

void NullAudioBackend::Stop(AudioSourceId source) {
  Source& s = sources_[source];
  s.playing = false;
  s.paused = false;
  s.clip = {};
  s.oneShots.clear();
}

void NullAudioBackend::Pause(AudioSourceId source) { sources_[source].paused = true; }
void NullAudioBackend::UnPause(AudioSourceId source) { sources_[source].paused = false; }

void NullAudioBackend::PlayOneShot(AudioSourceId source, const AudioClip& clip, float) {
  sources_[source].oneShots.push_back({clip.length(), 0});
}

void NullAudioBackend::SetVolume(AudioSourceId source, float volume) { sources_[source].volume = volume; }
void NullAudioBackend::SetMute(AudioSourceId source, bool mute) { sources_[source].mute = mute; }
void NullAudioBackend::SetLoop(AudioSourceId source, bool loop) { sources_[source].loop = loop; }

bool NullAudioBackend::IsPlaying(AudioSourceId source) const {
  const Source* s = Find(source);
  return s && !s->paused && (s->playing || !s->oneShots.empty());
}

void NullAudioBackend::Release(AudioSourceId source) { sources_.erase(source); }

void NullAudioBackend::Update(float deltaTime) {
  // The global pause freezes all sources but leaves their own pause flags as they were.
  if (paused_) return;
  for (auto& [id, s] : sources_) {
    if (s.paused) continue;
    if (s.playing) {
      s.clip.elapsed += deltaTime;
      if (s.clip.elapsed + kEndSlack >= s.clip.length) {
        if (!s.loop)
          s.playing = false;
        else if (s.clip.length > 0)
          s.clip.elapsed = std::fmod(s.clip.elapsed, s.clip.length);
      }
    }
    for (Voice& v : s.oneShots) v.elapsed += deltaTime;
    // One-shots ignore the loop flag and are dropped once their length is reached.
    std::erase_if(s.oneShots, [](const Voice& v) { return v.elapsed + kEndSlack >= v.length; });
  }
}

float NullAudioBackend::volume(AudioSourceId source) const {
  const Source* s = Find(source);
  return s ? s->volume : 1.0f;
}

bool NullAudioBackend::mute(AudioSourceId source) const {
  const Source* s = Find(source);
  return s && s->mute;
}

double NullAudioBackend::playhead(AudioSourceId source) const {
  const Source* s = Find(source);
  // A paused clip still counts as playing here, so its position can be read while it is held.
  return s && s->playing ? s->clip.elapsed : 0.0;
}

int NullAudioBackend::oneShotCount(AudioSourceId source) const {
  const Source* s = Find(source);
  return s ? static_cast<int>(s->oneShots.size()) : 0;
}

}  // namespace roll

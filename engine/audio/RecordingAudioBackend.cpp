/*
 * Logs each playback request with its frame number, then hands it to the timing base class so that
 * playing state still advances. The overrides share one pattern: Note appends to the list, then
 * the base method does the work. IsPlaying is inherited as is, so queries leave no entry.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/core/Time.h"

namespace roll {

using Op = AudioCall::Op;

void RecordingAudioBackend::Note(Op op, AudioSourceId source, const AudioClip* clip, float value, bool flag) {
  // The clip is kept as a bare pointer, so an entry's clip may be read only while that clip is
  // alive.
  calls_.push_back({Time::frameCount(), op, source, clip, value, flag});
}

void RecordingAudioBackend::Play(AudioSourceId source, const AudioClip& clip, bool loop) {
  Note(Op::Play, source, &clip, 0, loop);
  // The qualified name calls the base version directly; an unqualified call would come back here
  // and recurse without end.
  NullAudioBackend::Play(source, clip, loop);
}
void RecordingAudioBackend::Stop(AudioSourceId source) {
  Note(Op::Stop, source);
  NullAudioBackend::Stop(source);
}
void RecordingAudioBackend::Pause(AudioSourceId source) {
  Note(Op::Pause, source);
  NullAudioBackend::Pause(source);
}
void RecordingAudioBackend::UnPause(AudioSourceId source) {
  Note(Op::UnPause, source);
  NullAudioBackend::UnPause(source);
}
void RecordingAudioBackend::PlayOneShot(AudioSourceId source, const AudioClip& clip, float volumeScale) {
  Note(Op::PlayOneShot, source, &clip, volumeScale);
  NullAudioBackend::PlayOneShot(source, clip, volumeScale);
}
void RecordingAudioBackend::SetVolume(AudioSourceId source, float volume) {
  Note(Op::SetVolume, source, nullptr, volume);
  NullAudioBackend::SetVolume(source, volume);
}
void RecordingAudioBackend::SetMute(AudioSourceId source, bool mute) {
  Note(Op::SetMute, source, nullptr, 0, mute);
  NullAudioBackend::SetMute(source, mute);
}
void RecordingAudioBackend::SetLoop(AudioSourceId source, bool loop) {
  Note(Op::SetLoop, source, nullptr, 0, loop);
  NullAudioBackend::SetLoop(source, loop);
}
void RecordingAudioBackend::Release(AudioSourceId source) {
  Note(Op::Release, source);
  NullAudioBackend::Release(source);
}
void RecordingAudioBackend::SetMasterVolume(float volume) {
  // Source 0 marks a call that concerns the whole backend, as real handles start at 1.
  Note(Op::SetMasterVolume, 0, nullptr, volume);
  NullAudioBackend::SetMasterVolume(volume);
}
void RecordingAudioBackend::SetPaused(bool paused) {
  Note(Op::SetPaused, 0, nullptr, 0, paused);
  NullAudioBackend::SetPaused(paused);
}
void RecordingAudioBackend::Update(float deltaTime) {
  // Updates are only counted, because an entry per frame would bury the calls that matter.
  ++updates_;
  NullAudioBackend::Update(deltaTime);
}

std::vector<AudioCall> RecordingAudioBackend::Calls(Op op) const {
  // Returns copies, so the result stays usable after Clear.
  std::vector<AudioCall> out;
  for (const AudioCall& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

}  // namespace roll
